/*
 * Turns the game's English texts into the player's language using compiled gettext catalogs.
 * Catalog::Parse checks the bytes and builds two maps, msgid to translation and back.
 * Translations::Use fetches the bytes through the installed reader and makes the parsed result the
 * active catalog, which TrView and the Tr functions look up, falling back to the msgid. A reader
 * must be installed before Use is asked for anything but English, or the texts stay English.
 * SystemLanguage and MatchLanguage only choose a code and leave that shared state alone.
 */
#include "engine/Translations.h"

#include <cstdint>

#include "engine/Log.h"

namespace wp {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwapped = 0xde120495;
constexpr std::size_t kHeaderSize = 28;

// Reads the catalog's 32-bit words in the byte order its magic number shows.
struct MoWords {
    std::string_view bytes;
    bool swapped = false;
    // Leaves out untouched when fewer than four bytes remain. Subtracting only after offset is
    // known to be in range keeps a huge offset from wrapping past the check.
    bool At(std::size_t offset, std::uint32_t& out) const {
        if (offset > bytes.size() || bytes.size() - offset < 4) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
        out = swapped ? (p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3])
                      : (p[3] << 24 | p[2] << 16 | p[1] << 8 | p[0]);
        return true;
    }
    // The string of the table entry at `entry` (length, then offset), without its terminating zero.
    bool String(std::size_t entry, std::string_view& out) const {
        std::uint32_t length = 0, offset = 0;
        if (!At(entry, length) || !At(entry + 4, offset)) return false;
        if (offset > bytes.size() || bytes.size() - offset < std::size_t(length)) return false;
        out = bytes.substr(offset, length);
        return true;
    }
};

// A plural entry holds its forms one after another, zero-separated; the first stands for all.
std::string_view FirstForm(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

// Order matters: without an exact match the first row with the same base wins, so another "pt"
// variant placed above pt_BR would take plain "pt".
constexpr Language kLanguages[] = {
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"es", "Español"},
    {"pt_BR", "Português (Brasil)"},
};

CatalogReader reader;
Catalog active;
std::string current = "en";

}  // namespace

std::optional<Catalog> Catalog::Parse(std::string_view bytes, std::string& error) {
    MoWords w{bytes};
    std::uint32_t magic = 0, revision = 0, count = 0, ids = 0, texts = 0;
    if (!w.At(0, magic) || (magic != kMagic && magic != kSwapped))
        return error = "not a catalog", std::nullopt;
    // Set only now because the magic itself has to be read unswapped; every later word depends on
    // it.
    w.swapped = magic == kSwapped;
    if (bytes.size() < kHeaderSize) return error = "its header is cut short", std::nullopt;
    // The size check above guarantees that these four words exist, so the results of At can be
    // ignored.
    w.At(4, revision);
    w.At(8, count);
    w.At(12, ids);
    w.At(16, texts);
    // Only the upper half decides: 0 and 1 pass with any lower half, while 0x00020000 is refused
    // as revision 2.
    if (revision >> 16 > 1)
        return error = "revision " + std::to_string(revision >> 16) + " is unknown", std::nullopt;
    Catalog c;
    // An oversized count reserves nothing; the loop stops at the first entry outside the bytes and
    // the partly built catalog is dropped.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view id, text;
        if (!w.String(std::size_t(ids) + 8 * std::size_t(i), id) ||
            !w.String(std::size_t(texts) + 8 * std::size_t(i), text))
            return error = "entry " + std::to_string(i) + " lies outside the file", std::nullopt;
        id = FirstForm(id);
        text = FirstForm(text);
        if (id.empty() || text.empty()) continue;  // the header, or a text left untranslated
        // emplace keeps what is already there, so a repeated msgid or translation stays with its
        // first partner.
        c.byId_.emplace(id, text);
        c.byText_.emplace(text, id);
    }
    return c;
}

std::string_view Catalog::Find(std::string_view msgid) const {
    auto it = byId_.find(msgid);
    return it == byId_.end() ? std::string_view{} : std::string_view(it->second);
}

std::string_view Catalog::MsgidOf(std::string_view translation) const {
    auto it = byText_.find(translation);
    return it == byText_.end() ? std::string_view{} : std::string_view(it->second);
}

std::span<const Language> Languages() {
    return kLanguages;
}

// An exact code beats a shared base: "pt_PT@euro" is cut to "pt_PT", matches no row, then its base
// "pt" finds "pt_BR". The result views the table, so it outlives the locale passed in.
std::string_view MatchLanguage(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));  // the encoding and modifier say nothing of words
    for (const Language& l : kLanguages)
        if (l.code == locale) return l.code;
    const std::string_view base = locale.substr(0, locale.find('_'));
    if (base.empty()) return {};
    for (const Language& l : kLanguages)
        if (l.code.substr(0, l.code.find('_')) == base) return l.code;
    return {};
}

std::string_view SystemLanguage(const std::function<std::string(std::string_view)>& env) {
    std::string locale;
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = env(name); !locale.empty()) break;
    // Cut at the dot so that "C.UTF-8" counts as "C". With no locale set at all, LANGUAGE is not
    // consulted either.
    const std::string_view plain = std::string_view(locale).substr(0, locale.find('.'));
    if (plain.empty() || plain == "C" || plain == "POSIX") return "en";
    const std::string list = env("LANGUAGE");
    // For "nl:de" the first piece matches nothing and the second gives "de". The last piece ends
    // at the list's size, which pushes start past it and ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (std::string_view code = MatchLanguage(std::string_view(list).substr(start, end - start));
            !code.empty())
            return code;
        start = end + 1;
    }
    const std::string_view code = MatchLanguage(locale);
    return code.empty() ? "en" : code;
}

namespace Translations {

void InstallReader(CatalogReader r) {
    reader = std::move(r);
}

Catalog Use(std::string_view code) {
    Catalog before = std::move(active);
    // English is in place before anything can fail, so each early return leaves it active. The
    // reset is needed because a moved-from map has unspecified contents.
    active = {};
    current = "en";
    if (code.empty() || code == "en") return before;
    std::optional<std::string> bytes = reader ? reader(code) : std::nullopt;
    if (!bytes) {
        Log::Error("No translation for " + std::string(code) + "; the texts stay in English");
        return before;
    }
    std::string error;
    std::optional<Catalog> parsed = Catalog::Parse(*bytes, error);
    if (!parsed) {
        Log::Error("The translation for " + std::string(code) + " is damaged (" + error +
                   "); the texts stay in English");
        return before;
    }
    active = std::move(*parsed);
    current = std::string(code);
    return before;
}

std::string_view Current() {
    return current;
}

std::string Retranslate(std::string_view shown, std::string_view msgid, const Catalog& before) {
    if (!msgid.empty()) {
        // An empty result means the old language showed the msgid itself. If the label shows other
        // words by now, the msgid is ignored and the words decide.
        const std::string_view was = before.Find(msgid);
        if (shown == (was.empty() ? msgid : was)) return Tr(msgid);
    }
    // Words someone set without their msgid; two msgids with the same words take the first.
    const std::string_view id = before.MsgidOf(shown);
    // Words the old catalog doesn't know may be English, so they are tried as a msgid; those
    // without an entry come back unchanged.
    return Tr(id.empty() ? shown : id);
}

}  // namespace Translations

std::string_view TrView(std::string_view msgid) {
    const std::string_view text = active.Find(msgid);
    return text.empty() ? msgid : text;
}

// The result keeps msgid as a view, so its characters must outlive it, as a string literal's do.
TrText Tr(std::string_view msgid) {
    return {std::string(TrView(msgid)), msgid};
}

namespace {

// Only whole numbers are filled in, never a format the C library reads: a
// damaged catalog can garble a label but not the memory behind it.
std::string Fill(std::string_view format, std::span<const int> numbers) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        // With {3, 7}, "%2$d of %1$d" gives "7 of 3". A plain %d takes the number after the one
        // used last.
        std::size_t j = i + 1, index = next;
        if (format[j] >= '1' && format[j] <= '9' && j + 2 < format.size() + 1 &&
            format.substr(j + 1, 2) == "$d")
            index = std::size_t(format[j] - '1'), j += 2;
        if (format[j] == '%') {
            out += '%';
        } else if (format[j] == 'd') {
            // A position beyond the given numbers writes nothing, but still moves next.
            if (index < numbers.size()) out += std::to_string(numbers[index]);
            next = index + 1;
        } else {
            out += format.substr(i, j - i + 1);
        }
        i = j;
    }
    return out;
}

}  // namespace

std::string Tr(std::string_view msgid, int n) {
    const int numbers[] = {n};
    return Fill(Tr(msgid), numbers);
}

std::string Tr(std::string_view msgid, int n, int m) {
    const int numbers[] = {n, m};
    return Fill(Tr(msgid), numbers);
}

}  // namespace wp
