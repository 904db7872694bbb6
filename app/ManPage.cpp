/*
 * Assembles the manual page as one string of troff source, section by section. Options, keys and
 * exit codes come from the tables in Options.cpp, so a new row there appears here without a
 * change, while the longer prose is written out by hand. Item formats each entry and passes its
 * text through Roff; tags and prose go in as they are, because they carry font codes of their own.
 */
#include "app/ManPage.h"

#include "app/Options.h"

namespace wp {

namespace {

// Escapes what troff would read as its own: backslashes, and a leading dot or quote.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A lone backslash would start a troff escape, so it is written as the escape that prints
        // one.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A dot or quote at the start of a line marks a troff request; the zero-width \& in front
    // makes it plain text. The check covers the start of the whole text, so text with line breaks
    // inside is not covered.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// Writes one tagged paragraph: .TP takes the next line as the tag and what follows as the indented
// text. The tag is not escaped here, so callers run Roff on the parts that need it.
void Item(std::string& s, std::string_view tag, std::string_view text) {
    s += ".TP\n";
    s += tag;
    s += "\n" + Roff(text) + "\n";
}

}  // namespace

std::string ManPage(std::string_view version) {
    std::string s;
    s += ".TH WHISKERPOP 6 \"\" \"whiskerpop " + std::string(version) + "\" \"Games\"\n";
    s += ".SH NAME\nwhiskerpop \\- tap groups of cats to pop them\n";
    s += ".SH SYNOPSIS\n.B whiskerpop\n[\\fIoptions\\fR]\n";
    // Raw troff from here to the end of the paragraph: each backslash is doubled for C++, and a
    // request such as .PP has to follow a line break to be recognised.
    s += ".SH DESCRIPTION\n"
         "A casual puzzle game in a portrait window. Tap a group of two or more touching cats of one "
         "colour to pop it; the cats above fall and empty columns close up. A board ends when no two "
         "neighbours share a colour: reach the level target to go on. Items (paw, bomb, rainbow cat, "
         "rearrange) are bought with coins in the shop.\n"
         ".PP\nThe mouse is the finger. With \\fB\\-\\-headless\\fR there is no window: frames advance by a "
         "fixed time, which together with \\fB\\-\\-seed\\fR makes a run repeatable.\n";
    s += ".SH OPTIONS\n";
    for (const FlagHelp& f : FlagHelps()) {
        // The name and value are escaped before the font codes go round them; escaping the
        // finished tag would print the codes. For --seed and N the tag becomes \fB\-\-seed\fR
        // \fIN\fR.
        std::string tag = "\\fB" + Roff(f.name) + "\\fR";
        if (!f.value.empty()) tag += " \\fI" + Roff(f.value) + "\\fR";
        Item(s, tag, f.help);
    }
    s += ".SH KEYS\n";
    // The count is defined beside the table, where its length is known.
    for (std::size_t i = 0; i < kKeysHelpCount; ++i)
        Item(s, "\\fB" + Roff(kKeysHelp[i][0]) + "\\fR", kKeysHelp[i][1]);
    s += ".SH SCRIPTS\n"
         "A script has one command a line; \\fB#\\fR starts a comment. Commands run before a frame until a "
         "\\fBwait\\fR. Among them: \\fBwait\\fR \\fISECONDS\\fR, \\fBclick\\fR \\fINAME\\fR (a button by "
         "its operation or an element by name), \\fBscreen\\fR \\fIINDEX\\fR, \\fBpref get\\fR \\fIKEY\\fR, "
         "\\fBpref set\\fR \\fIKEY VALUE\\fR, \\fBtime\\fR (the game clock, \\fITIME=\\fRmilliseconds), "
         "\\fBpointer down\\fR \\fINAME FX\\fR [\\fIFY\\fR], \\fBpointer move\\fR \\fINAME FX\\fR "
         "[\\fIFY\\fR] and \\fBpointer up\\fR (a finger held on an element at fractions of its size, "
         "moved and lifted: a drag), "
         "\\fBscreenshot\\fR \\fIFILE\\fR and \\fBwhere\\fR \\fINAME\\fR, "
         "which prints the element's box in screen pixels as \\fINAME x y w h\\fR (or \\fINAME hidden\\fR). "
         "The game's screens add their own, such as taps on the board.\n";
    s += ".SH FILES\n";
    Item(s, "\\fI$XDG_DATA_HOME/whiskerpop/\\fR",
         "the data folder (default ~/.local/share/whiskerpop/, or --data-dir): prefs.sqlite3 (coins, items, "
         "levels, scores, settings), SaveGame1 and SaveGameTime1 (the boards Continue resumes), log.txt, "
         "analytics.jsonl, and window.txt (the window size, read at start and written at exit)");
    Item(s, "\\fI<prefix>/share/whiskerpop/assets/\\fR", "fonts and settings.json");
    s += ".SH ENVIRONMENT\n";
    Item(s, "\\fBXDG_DATA_HOME\\fR", "where the data folder goes when --data-dir is not given");
    Item(s, "\\fBSDL_VIDEODRIVER\\fR, \\fBSDL_AUDIODRIVER\\fR",
         "SDL's choice of display and sound device; without a sound card the game plays silently");
    s += ".SH EXIT STATUS\n";
    for (std::size_t i = 0; i < kExitCodesHelpCount; ++i) Item(s, kExitCodesHelp[i][0], kExitCodesHelp[i][1]);
    return s;
}

}  // namespace wp
