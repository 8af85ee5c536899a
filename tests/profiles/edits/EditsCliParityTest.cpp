// pexonctl and the window make their changes through the same edit functions: the same
// refusal, word for word, for the same profile, whether a change comes from `pexonctl set` or
// from a direct call; and a keyboard key set from the command line is stored byte for byte as
// the window stores it.
#include <cstring>
#include <fstream>
#include <functional>

#include "app/TextTable.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroRecord.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "profiles/ProfileStore.h"
#include "profiles/edits/ButtonEdits.h"
#include "profiles/edits/DpiEdits.h"
#include "profiles/edits/KeyEdits.h"
#include "profiles/edits/LightingEdits.h"
#include "profiles/edits/ProfileEdits.h"
#include "profiles/edits/RateEdits.h"
#include "tests/cli/CliFixture.h"

namespace pexon::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class QuietMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view) override {}
    bool ConfirmMsg(std::u16string_view) override { return false; }
};

KeyEntry Entry(FunctionCode funid, uint32_t macroId = 0) {
    KeyEntry e;
    e.funid = funid;
    e.dwMacroId = macroId;
    return e;
}

class EditsCliParity : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_saved = gVar;
        m_savedHw = hwParam;
        m_savedBox = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        // The first command makes the data folder and its two profiles.
        const json list = Json(Pexonctl("profiles list"));
        ASSERT_EQ(list.size(), 2u);
        m_current = list[0]["profileId"];
        // This process reads the same catalogue, texts and data folder as pexonctl.
        gVar.ProgramFolder = m_program.Path();
        ASSERT_EQ(DataInit(), 1);
        gVar.DataFolder = DataFolder();
        LoadTexts(m_program.Path() / "text.xml");
    }
    void TearDown() override {
        Texts().Clear();
        SetPlainBoxHandler(m_savedBox);
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.ProgramFolder = m_saved.ProgramFolder;
        gVar.DataFolder = m_saved.DataFolder;
        hwParam = m_savedHw;
        CliFixture::TearDown();
    }

    // A macro file of two key events imported into the library; its id there.
    uint32_t ImportMacro(const std::string& name) {
        MacroRecord r = NewMacroRecord(Utf8ToUtf16(name), 0x100);
        r.events[0] = MacroEvent{'Q', 1, 40};
        r.events[1] = MacroEvent{'Q', 0, 0};
        const MacroBytes bytes = EncodeMacroFile(r);
        const fs::path file = m_files / (name + ".mck");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_EQ(Pexonctl("macros import " + Quoted(file.string())).exitCode, 0);
        for (const json& m : Json(Pexonctl("macros list"))) {
            if (m["name"] == name) return m["id"];
        }
        ADD_FAILURE() << name << " is not in the library";
        return 0;
    }

    // The current profile as pexonctl stored it.
    std::unique_ptr<Profile> StoredProfile() {
        CProfileStore store(DataFolder());
        EXPECT_TRUE(store.OpenAtStartUp() == false);
        EXPECT_NE(store.Current(), nullptr);
        return store.Current() ? std::make_unique<Profile>(*store.Current()) : nullptr;
    }

    uint32_t m_current = 0;
    GlobalVars m_saved;
    HwParam m_savedHw;
    PlainBoxHandler m_savedBox;
};

TEST_F(EditsCliParity, PexonctlAndTheEditsRefuseAlikeInTheSameWords) {
    // 32 macros on the keys fill the keyboard; a 33rd waits in the library. Levels 2 to 6 off.
    uint32_t lastMacro = 0;
    for (int n = 1; n <= 33; ++n) {
        lastMacro = ImportMacro("M" + std::to_string(n));
        if (n <= 32) {
            ASSERT_EQ(Pexonctl("set key '#" + std::to_string(40 + n) + "' macro:M" + std::to_string(n)).exitCode, 0) << n;
        }
    }
    for (int level = 2; level <= 6; ++level) {
        ASSERT_EQ(Pexonctl("set dpi-level " + std::to_string(level) + " off").exitCode, 0) << level;
    }
    MacroList macros;
    QuietMessages messages;
    CMacroLibrary library(macros, messages);
    library.Load();
    ASSERT_NE(macros.FindById(lastMacro), nullptr);

    struct Row {
        const char* name;
        std::string command;  // pexonctl's words
        std::function<EditResult(Profile&)> edit;
        std::u16string message;
        bool bSet = true;  // a `set` command: its refusal ends "; nothing changed"
    };
    const Row rows[] = {
        {"a DPI step the sensor lacks", "set dpi 2 2345", [](Profile& p) { return SetDpiValue(p, 1, 2345); },
         u"the sensor 0x3360 has no DPI step '2345' (its steps run from 500 to 24000)"},
        {"the last DPI level on", "set dpi-level 1 off", [](Profile& p) { return SetDpiLevelOn(p, 0, false); }, Text("tc_ms13")},
        {"a key mode without a left click", "set button 1 1 \"Right click\"",
         [](Profile& p) { return SetButtonFunction(p, 0, 0, Entry(MakeFunid(kKindMouseButton, kMouseRightClick))); },
         Text("tc_ms12")},
        {"the 33rd keyboard macro", "set key '#80' macro:M33",
         [&](Profile& p) { return AssignKeyFunction(p, 79, Entry(MakeFunid(kKindMacro, 0), lastMacro), macros); },
         Text("tc_msg26")},
        {"a rate the sensor lacks", "set rate 2 333", [](Profile& p) { return SetReportRate(p, 1, 0x333); },
         u"invalid report rate '333': the mouse offers 125, 250, 500, 1000 Hz"},
        {"an effect lacking a control", "set lighting pad --effect 1 --speed 2",
         [](Profile& p) {
             const EditResult effect = SetLightEffect(p, LightDevice::Pad, 1);
             return effect ? SetLightSpeed(p, LightDevice::Pad, 2) : effect;
         },
         u"the pad's effect 1 (" + LightEffectName(LightDevice::Pad, 1) + u") has no speed"},
        {"a keyboard effect lacking a colour", "set lighting keyboard --effect 2 --colour 112233",
         [](Profile& p) {
             const EditResult effect = SetKbLightEffect(p, 2);
             return effect ? SetKbLightColour(p, 0x332211) : effect;
         },
         u"the keyboard's effect 2 (" + KbEffectName(2) + u") has no colour"},
        {"a name of 20 characters", "profiles rename " + std::to_string(m_current) + " \"Twenty characters ok\"",
         [](Profile& p) { return RenameProfile(p, u"Twenty characters ok"); }, u"a profile name holds at most 19 characters",
         false},
    };
    const std::vector<uint8_t> before = ReadBytes(DataFolder() / "pro.dct");
    const std::unique_ptr<Profile> stored = StoredProfile();
    ASSERT_TRUE(stored);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.message.empty());
        const std::string message = Utf16ToUtf8(row.message);
        const CliRun run = Pexonctl(row.command);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "pexonctl: " + message + (row.bSet ? "; nothing changed\n" : "\n"));
        EXPECT_EQ(ReadBytes(DataFolder() / "pro.dct"), before);

        Profile direct = *stored;
        const EditResult result = row.edit(direct);
        EXPECT_FALSE(result);
        EXPECT_EQ(Utf16ToUtf8(result.refusal), message);
    }
}

// The window stores a key's choice over the key's whole default entry, its Fn-layer function
// too; pexonctl set key does the same now.
TEST_F(EditsCliParity, ASetKeyResetsTheKeysFnFunctionAsTheWindowDoes) {
    constexpr int kKey = 5;
    const KeyEntry catalogueKey = gVar.kb.keys[kKey];
    {
        CProfileStore store(DataFolder());
        ASSERT_FALSE(store.OpenAtStartUp());
        KeyFnHalf& fn = store.Current()->kb.keys[kKey].fn;
        fn.funid = MakeFunid(kKindMedia, kMediaVolumeUp);
        fn.dwParam = 0x55;
        ASSERT_NE(std::memcmp(&fn, &catalogueKey.fn, sizeof fn), 0);
        ASSERT_TRUE(store.Store());
    }
    const std::unique_ptr<Profile> planted = StoredProfile();
    ASSERT_TRUE(planted);

    const CliRun run = Pexonctl("set key '#6' mute");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::unique_ptr<Profile> fromCli = StoredProfile();
    ASSERT_TRUE(fromCli);
    const KeyEntry& key = fromCli->kb.keys[kKey];
    EXPECT_EQ(key.funid, MakeFunid(kKindMedia, kMediaMute));
    EXPECT_EQ(std::memcmp(&key.fn, &catalogueKey.fn, sizeof key.fn), 0) << "the key's own Fn function again";

    // The window's edit on the same profile stores the same bytes.
    MacroList macros;
    Profile window = *planted;
    ASSERT_TRUE(AssignKeyFunction(window, kKey, Entry(MakeFunid(kKindMedia, kMediaMute)), macros));
    EXPECT_EQ(std::memcmp(&window.kb.keys[kKey], &key, sizeof key), 0);
}

}  // namespace
}  // namespace pexon::test
