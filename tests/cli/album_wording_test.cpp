// The collector's commands in German: usage errors that name what was not
// understood, help in German, counts in the right number, local times,
// the closest album name, the grid's alignment, and messages that stay one
// short line whatever was typed or pasted.
#include "tests/cli/album_test_support.h"

#include "cli/album_text.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// The newline is let through because the texts checked end their lines with it. Without the cast,
// a signed char would make the bytes of "ü" or "„" negative and so smaller than 0x20, and every
// German message would count as holding a control character.
bool HasControl(const std::string& text)
{
    for (const char c : text) {
        if (c != '\n' && static_cast<unsigned char>(c) < 0x20)
            return true;
    }
    return false;
}

std::string FirstLine(const std::string& text)
{
    // Without a newline find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\n'));
}

// Sets the time zone variable TZ ("" removes it) and lets the C library
// read it again.
void SetTimeZone(const std::string& zone)
{
#ifdef _WIN32
    ::_putenv_s("TZ", zone.c_str());
    ::_tzset();
#else
    // A TZ that is set but empty differs from none: the C library may take it as UTC instead of
    // the system's zone, so the variable is removed rather than set to "".
    zone.empty() ? ::unsetenv("TZ") : ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
#endif
}

// Sets TZ for the lifetime of the object.
class TTimeZone {
public:
    // Remembers the old value before changing it; the pointer getenv returns need not survive the
    // change, hence the copy into a string. The variable belongs to the whole process, so two
    // tests in parallel threads would disturb each other.
    explicit TTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            Old_ = old;
        SetTimeZone(zone);
    }
    // When TZ was not set before, Old_ is still empty and this removes the variable again.
    ~TTimeZone() { SetTimeZone(Old_); }
    // A copy would put the old zone back a second time, perhaps in the middle of another object's
    // lifetime.
    TTimeZone(const TTimeZone&) = delete;
    TTimeZone& operator=(const TTimeZone&) = delete;

private:
    std::string Old_;
};

}  // namespace

// Every usage error of album, plan and swapmeet: one German line naming
// the word or option, then the German usage line; no English of the
// parser, no control character.
TEST_F(AlbumCommandTest, UsageErrorsAreGermanAndNameWhatIsWrong)
{
    // The album has to exist, so that the cases naming it can fail only by the wording of their
    // arguments.
    Ok({"new", "WM 2026", "--layout", "1-20", "--packet", "5"});
    const std::string db = Db();
    // An escape sequence, 400 digits and a line break in one argument. Its case below expects the
    // escape as the four visible characters \x1B, and the length limit on the first line holds
    // only if the digits are cut short.
    const std::string hostile = "\x1b[31m" + std::string(400, '7') + "\n";
    struct TCase {
        Args Arguments;
        std::string Message;  // the first line, after "sammelbilder-cli: "
        std::string Usage;    // how the usage line begins
    };
    // The arguments are complete command lines, since some cases are not album commands and one
    // ends right after --db. A message is compared as a beginning only, so a long list of commands
    // may break off in the middle, as in "(list, new,".
    const std::vector<TCase> cases{
        {{"album", "--db", db}, "Nach „album“ fehlt der Befehl (list, new, settings, rename, delete, packet,",
         "Aufruf: sammelbilder-cli album [OPTIONEN] BEFEHL"},
        {{"album", "--db", db, "pakcet", "WM 2026", "3"}, "„pakcet“ ist kein Befehl von „album“. Meintest du „packet“?",
         "Aufruf: sammelbilder-cli album"},
        {{"album", "--db", db, "zzzzzzzz"}, "„zzzzzzzz“ ist kein Befehl von „album“ (list, new,",
         "Aufruf: sammelbilder-cli album"},
        {{"album", "--db", db, "new", "X", "--packet", "3"}, "„--layout“ fehlt",
         "Aufruf: sammelbilder-cli album new [OPTIONEN] name"},
        {{"album", "--db", db, "packet", "WM 2026"}, "Es fehlen die Bildnummern",
         "Aufruf: sammelbilder-cli album packet"},
        {{"album", "--db", db, "show"}, "Es fehlt der Name des Albums", "Aufruf: sammelbilder-cli album show"},
        {{"album", "--db", db, "show", "WM 2026", "--format", "xml"},
         "„xml“ ist für „--format“ nicht möglich; möglich: text, json", "Aufruf: sammelbilder-cli album show"},
        {{"album", "--db", db, "show", "WM 2026", "extra"}, "Nicht erwartet: extra",
         "Aufruf: sammelbilder-cli album show"},
        {{"album", "--db", db, "show", "WM 2026", hostile},
         "Nicht erwartet: \\x1B[31m7777777777", "Aufruf: sammelbilder-cli album show"},
        {{"album", "--db"}, "„--db“ braucht einen Wert", "Aufruf: sammelbilder-cli album"},
        {{"plan", "--album", "10", "--bogus"}, "Nicht erwartet: --bogus", "Aufruf: sammelbilder-cli plan [OPTIONEN]"},
        {{"plan", "--album", "10", "--threads", "x"}, "--threads: \"x\" ist keine Zahl",
         "Aufruf: sammelbilder-cli plan"},
        {{"plan", "--album", "10", "--order-last", "5", "--order-cheapest"},
         "„--order-last“ und „--order-cheapest“ gehen nicht zusammen", "Aufruf: sammelbilder-cli plan"},
        {{"swapmeet", "--db", db}, "Die Teilnehmer mit --album oder --lists angeben",
         "Aufruf: sammelbilder-cli swapmeet [OPTIONEN]"},
        {{"swapmeet", "--db", db, "--album", "WM 2026", "--mode", "x"},
         "„x“ ist für „--mode“ nicht möglich; möglich: fair, family", "Aufruf: sammelbilder-cli swapmeet"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        const TOutcome outcome = RunCliWith(c.Arguments);
        EXPECT_EQ(outcome.Status, ExitUsage);
        // rfind with position 0 can match only at the start, so this means "begins with" and does
        // not search the rest of the text.
        EXPECT_EQ(FirstLine(outcome.Err).rfind("sammelbilder-cli: " + c.Message, 0), 0u) << outcome.Err;
        // The newline in front demands that the usage has a line of its own after the message.
        EXPECT_NE(outcome.Err.find("\n" + c.Usage), std::string::npos) << outcome.Err;
        // The size counts bytes, not characters: "ü" takes two and "„" three. The 400 digits of
        // the hostile argument alone would exceed the limit.
        EXPECT_LT(FirstLine(outcome.Err).size(), 250u);
        EXPECT_FALSE(HasControl(outcome.Err)) << outcome.Err;
        for (const char* english : {"Usage", "required", "expected", "Run with", "not in", "excludes"})
            EXPECT_EQ(outcome.Err.find(english), std::string::npos) << english << ": " << outcome.Err;
    }
}

// Their help is German; simulate's stays as it was.
TEST(CollectorCommandsHelp, IsGerman)
{
    const std::vector<Args> helps{{"album", "--help"}, {"album", "new", "--help"}, {"album", "swap", "--help"},
                                  {"plan", "--help"}, {"swapmeet", "--help"}};
    for (const Args& args : helps) {
        // Reads args[1], so each entry of the list needs at least two words.
        SCOPED_TRACE(args[0] + " " + args[1]);
        const TOutcome outcome = RunCliWith(args);
        EXPECT_EQ(outcome.Status, ExitSuccess);
        // The usage line may come first or follow a description; in both cases it must begin a
        // line.
        EXPECT_EQ(outcome.Out.rfind("Aufruf: sammelbilder-cli ", 0) == 0
                      || outcome.Out.find("\nAufruf: sammelbilder-cli ") != std::string::npos,
                  true)
            << outcome.Out;
        EXPECT_NE(outcome.Out.find("Optionen:"), std::string::npos) << outcome.Out;
        EXPECT_NE(outcome.Out.find("Diese Hilfe zeigen"), std::string::npos);
        // The blanks in " of " and "The " keep German words that merely contain these letters from
        // matching.
        for (const char* english : {"Usage", "OPTIONS", "Print this help", " of ", "The ", "reads standard input"})
            EXPECT_EQ(outcome.Out.find(english), std::string::npos) << english << ": " << outcome.Out;
    }
    EXPECT_NE(RunCliWith({"album", "--help"}).Out.find("Befehle:\n  list"), std::string::npos);
    const TOutcome simulate = RunCliWith({"simulate", "--help"});
    EXPECT_NE(simulate.Out.find("Usage: sammelbilder-cli simulate [OPTIONS]"), std::string::npos);
}

// One of anything is singular.
TEST_F(AlbumCommandTest, OneIsSingular)
{
    struct TCase {
        Args Arguments;
        std::string Expected;
    };
    const std::string exported = File("eins.json");
    // The steps share one database and build on each other, so their order matters. Picture 1 from
    // the packet leaves one of two missing, the gift makes it a double, and only then can one be
    // given away. The export stands before the giving, so its file lacks that step.
    const std::vector<TCase> steps{
        {{"new", "E", "--layout", "1-2", "--packet", "1", "--order-cap", "1"}, "Album „E“: 2 Bilder (1-2)\n"},
        {{"settings", "E"}, "Höchstens nachbestellbar: 1 Bild\n"},
        {{"list"}, "E: 2 Bilder, 2 fehlen, 0 doppelt, 0 Tüten, 0,00 € ausgegeben\n"},
        {{"packet", "E", "1"}, "Noch 1 fehlt.\n"},
        {{"list"}, "E: 2 Bilder, 1 fehlt, 0 doppelt, 1 Tüte, 0,00 € ausgegeben\n"},
        {{"add", "E", "1", "--via", "gift"}, "1 Bild eingetragen (geschenkt): 1\n"},
        {{"export", "E", "--output", exported}, ""},
        {{"give", "E", "1"}, "1 Bild weggegeben: 1\n"},
        {{"new", "F", "--layout", "1", "--packet", "1"}, "Album „F“: 1 Bild (1)\n"},
    };
    for (const TCase& c : steps) {
        const std::string out = Ok(c.Arguments);
        EXPECT_NE(out.find(c.Expected), std::string::npos) << c.Arguments[0] << ":\n" << out;
    }
    // A copy that lacks only the last step reads it back as one new step.
    const std::string other = Db("andere.db");
    ASSERT_EQ(Album({"import", exported}, {}, other).Status, ExitSuccess);
    // Overwrites the first file with the history that now includes the giving. The other database
    // already holds the earlier steps from the first import, so just one of those in the file is
    // new to it.
    Ok({"export", "E", "--output", exported});
    const TOutcome imported = Album({"import", exported}, {}, other);
    EXPECT_EQ(imported.Out, "Album „E“: 1 neuer Schritt eingelesen.\n") << imported.Err;
}

// The history shows each step in local time; the file and the JSON keep
// UTC.
TEST(LocalTime, StepsAreShownInTheMachinesZone)
{
    // In a TZ value the number is what has to be added to local time to reach UTC, so the sign is
    // the reverse of the usual one: -3 lies east. Thus 22:30:05 UTC becomes 01:30 on the next day.
    const TTimeZone zone("XYZ-3");  // three hours ahead of UTC all year
    // The first two cases carry into the next day, the second also into the next month, since 2026
    // has no 29 February. The seconds are dropped, and text that is not a UTC time comes back
    // unchanged.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"2026-12-17T22:30:05Z", "18.12.2026 01:30"},
        {"2026-02-28T23:00:00Z", "01.03.2026 02:00"},
        {"2026-06-01T08:00:00Z", "01.06.2026 11:00"},
        {"kaputt", "kaputt"},
        {"2026-06-01T08:00:00", "2026-06-01T08:00:00"},  // no zone: shown as it stands
    };
    for (const auto& [utc, local] : cases)
        EXPECT_EQ(LocalTimeText(utc), local) << utc;
}

TEST_F(AlbumCommandTest, HistoryShowsLocalTimeAndJsonKeepsUtc)
{
    // Must be set before the commands run; they work in this process and therefore see the same
    // zone.
    const TTimeZone zone("XYZ-3");
    Ok({"new", "WM", "--layout", "1-5", "--packet", "2"});
    const std::string utc = Json({"history", "WM"})["Steps"][0]["Time"];
    // LocalTimeText returns a time without "Z" as it stands, so the comparisons below would
    // contradict each other; the test stops here instead.
    ASSERT_EQ(utc.back(), 'Z');
    const std::string text = Ok({"history", "WM"});
    EXPECT_EQ(text.find(utc), std::string::npos) << text;
    EXPECT_NE(text.find("  " + LocalTimeText(utc) + "  Album angelegt"), std::string::npos) << text;
    // The hour stands at position 11 in both forms, "2026-06-01T08:00:00Z" and "01.06.2026 11:00".
    // It must differ, which shows that the zone took effect at all.
    EXPECT_NE(LocalTimeText(utc).substr(11, 2), utc.substr(11, 2));
}

// An unknown album name is answered with the closest known one, if any is
// close.
TEST_F(AlbumCommandTest, UnknownAlbumSuggestsTheClosestName)
{
    Ok({"new", "WM 2026", "--layout", "1-5", "--packet", "2"});
    Ok({"new", "Bundesliga 25/26", "--layout", "1-5", "--packet", "2"});
    // The near misses differ in letter case, a missing blank, one digit or one separator. The last
    // name resembles neither album and must get no suggestion. The whole message is compared, so
    // nothing may follow it.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"wm2026", "Es gibt kein Album „wm2026“. Meintest du „WM 2026“?\n"},
        {"WM 2025", "Es gibt kein Album „WM 2025“. Meintest du „WM 2026“?\n"},
        {"bundesliga 25-26", "Es gibt kein Album „bundesliga 25-26“. Meintest du „Bundesliga 25/26“?\n"},
        {"Panini", "Es gibt kein Album „Panini“.\n"},
    };
    for (const auto& [typed, message] : cases) {
        const TOutcome outcome = Album({"show", typed});
        EXPECT_EQ(outcome.Status, ExitFailure);
        EXPECT_EQ(outcome.Err, message);
    }
}

// Every row's counts start in the same column, the one-picture "00" row
// and rows headed "MEX 1 – MEX 10" alike.
TEST_F(AlbumCommandTest, ShowAlignsEveryRow)
{
    for (const std::string layout : {"00, FWC 1-12, MEX 1-10", "00, 1-25", "X 1, GLITZER 1-3, 00"}) {
        SCOPED_TRACE(layout);
        const std::string name = "A" + std::to_string(std::hash<std::string>{}(layout) % 1000);
        Ok({"new", name, "--layout", layout, "--packet", "1"});
        const std::string text = Ok({"show", name});
        std::size_t start = std::string::npos;
        // Skips the heading line; the rows begin after the first line break.
        std::size_t at = text.find('\n') + 1;
        while (at < text.size()) {
            // For a last line without a newline the length becomes huge and substr stops at the
            // end of the text; the next step then moves past the end and finishes the loop.
            const std::string line = text.substr(at, text.find('\n', at) - at);
            at += line.size() + 1;
            // Every picture is missing: a cell is two blanks and "·".
            const std::size_t cells = [&] {
                std::size_t n = 0;
                // Searching on from p + 1 lands inside the two-byte "·", but no match can begin
                // there, so each dot is counted once.
                for (std::size_t p = line.find("·"); p != std::string::npos; p = line.find("·", p + 1))
                    ++n;
                return n;
            }();
            // What remains after three columns for each cell is the width of the row's heading: 42
            // columns with 10 cells leave 12. The first row sets the value and all later ones must
            // equal it.
            const std::size_t head = Columns(line) - 3 * cells;
            if (start == std::string::npos)
                start = head;
            EXPECT_EQ(head, start) << text;
        }
    }
}

// Messages stay one short German line, whatever was pasted or named.
TEST_F(AlbumCommandTest, MessagesStayOneShortGermanLine)
{
    Ok({"new", "WM", "--layout", "1-20", "--packet", "5"});
    // The arguments are passed inside this process, so the system's limit on a command line's
    // length does not apply to these 40,000 words.
    Args packet{"album", "--db", Db(), "packet", "WM"};
    for (int i = 0; i < 20000; ++i) {
        packet.push_back("Zebra" + std::to_string(i));
        packet.push_back("5");  // keeps the unreadable words apart
    }
    const std::string folder = File("ordner");
    std::filesystem::create_directory(folder);
    const std::string longLine = File("lang.txt");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the command reads it.
    std::ofstream(longLine) << "Name: Lang\nSuche: 1 " << std::string(10000, 'q') << "\n";
    struct TCase {
        Args Arguments;
        std::string Contains;
    };
    // Of the 20,000 unreadable words five are quoted and 19,995 only counted, and the readable
    // fives between them are not entered either. The other cases give a folder where a file
    // belongs, a word of 10,000 letters, and a layout with a control character that must be
    // shortened with "…".
    const std::vector<TCase> cases{
        {packet, "und 19995 weitere; nichts eingetragen"},
        {{"album", "--db", Db(), "swap", "WM", "--friend", folder}, "ist ein Ordner, keine Datei mit Listen"},
        {{"swapmeet", "--db", Db(), "--album", "WM", "--lists", folder}, "ist ein Ordner, keine Datei mit Listen"},
        {{"swapmeet", "--db", Db(), "--album", "WM", "--lists", longLine}, "ist kein Bild des Albums"},
        {{"album", "--db", Db(), "new", "Y", "--layout", "1-5 x" + std::string(400, '9') + "\x07", "--packet", "1"},
         "…"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Contains);
        const TOutcome outcome = RunCliWith(c.Arguments);
        EXPECT_EQ(outcome.Status, ExitFailure) << outcome.Err;
        EXPECT_NE(outcome.Err.find(c.Contains), std::string::npos) << outcome.Err;
        // The first newline must also be the last character. An empty text would pass, as both
        // sides are then npos, but the search for the expected words above already fails on it.
        EXPECT_EQ(outcome.Err.find('\n'), outcome.Err.size() - 1) << outcome.Err;
        EXPECT_LT(outcome.Err.size(), 300u) << outcome.Err;
        EXPECT_FALSE(HasControl(outcome.Err));
    }
}
