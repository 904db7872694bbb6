// Encrypts or decrypts a configuration file with the configuration key.
//
// The shipped copy is made from the plain record beside this file with:
//   configtool encrypt --settings assets/settings.json tools/configtool/GameInfo.json assets/GameInfo
//
// The key is read from the settings file (member "config_key") or from a file
// holding only the key, never from the command line, where other users could see it.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "ads/Crypt.h"
#include "ads/Settings.h"

namespace {

int Usage() {
    std::cerr << "usage: configtool encrypt|decrypt (--settings FILE | --key-file FILE) IN OUT\n"
                 "  encrypt: IN is plain text (JSON); OUT gets the Base64 cipher text\n"
                 "  decrypt: IN is Base64 cipher text; OUT gets the plain text with the zero fill removed\n";
    return 2;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return Usage();
    std::string mode = argv[1], keyFlag = argv[2], keySource = argv[3], inPath = argv[4], outPath = argv[5];
    if (mode != "encrypt" && mode != "decrypt") return Usage();

    std::string key;
    if (keyFlag == "--settings") {
        auto settings = wp::Settings::Load(keySource);
        if (!settings || !settings->Has("config_key")) {
            std::cerr << "configtool: no config_key in " << keySource << "\n";
            return 1;
        }
        key = settings->Get("config_key");
    } else if (keyFlag == "--key-file") {
        if (!ReadFile(keySource, key)) {
            std::cerr << "configtool: cannot read " << keySource << "\n";
            return 1;
        }
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    } else {
        return Usage();
    }

    std::string input;
    if (!ReadFile(inPath, input)) {
        std::cerr << "configtool: cannot read " << inPath << "\n";
        return 1;
    }
    wp::CryptResult r = mode == "encrypt" ? wp::Crypt::Encrypt(input, key) : wp::Crypt::Decrypt(input, key);
    if (!r.Ok()) {
        std::cerr << "configtool: " << wp::ToString(r.error) << "\n";
        return 1;
    }
    std::string output = r.text;
    if (mode == "encrypt")
        output += "\n";
    else
        output.erase(output.find_last_not_of('\0') + 1);
    if (!WriteFile(outPath, output)) {
        std::cerr << "configtool: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}
