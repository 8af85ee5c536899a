// The profile session: edits on a copy that only a stored edit replaces, what its listeners
// hear, the marks of edits not yet applied, and the mouse's reports.
#include "profiles/ProfileSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

using test::TempFolder;

// Keeps a copy of every change in the order heard, so tests can count notifications and inspect
// each one's flags and fields.
class CRecordingListener final : public SessionListener {
public:
    std::vector<SessionChange> heard;
    void OnSessionChanged(const SessionChange& change) override { heard.push_back(change); }
};

// Each test starts with three records (ids 0x101, 0x202, 0x303) and the first one current. Setup
// goes straight to the store and attaches the listener last, so none of it is heard.
class ProfileSessionTest : public testing::Test {
protected:
    void SetUp() override {
        // `Profile p{}` zero-fills the record before the magic and id are set. AppendCopy stores
        // its own copy, so the local goes out of scope safely.
        for (uint32_t id : {0x101u, 0x202u, 0x303u}) {
            Profile p{};
            p.dwMagicNumber = kProfileMagic;
            p.profileId = id;
            session.Store().AppendCopy(p);
        }
        session.Store().SetCurrent(session.Store().ProfileAt(0));
        session.AddListener(&listener);
    }
    // Returns the store's own record by reference. Tests compare addresses because the session
    // names profiles by object identity.
    const Profile& At(size_t n) { return *session.Store().ProfileAt(n); }

    // Members are built in declaration order, so the temporary folder exists before the session is
    // constructed with its path.
    TempFolder dir{"session"};
    CProfileSession session{dir.Path()};
    CRecordingListener listener;
};

TEST_F(ProfileSessionTest, AStoredEditReplacesTheProfileAndIsToldWithItsBlockFlagsAndOrigin) {
    const int origin = 0;
    // The edit runs on a copy of the current profile. Only a Stored result replaces it. The origin
    // pointer is handed through unchanged to the change the listeners receive.
    const EditResult result = session.Edit(
        [](Profile& p) {
            p.ms.dpi[0].x = 1600;
            return EditResult::Stored(ProfileBlock::Mouse, APPLY_GENERAL);
        },
        &origin);
    ASSERT_TRUE(result);
    EXPECT_EQ(At(0).ms.dpi[0].x, 1600);
    ASSERT_EQ(listener.heard.size(), 1u);
    const SessionChange& change = listener.heard[0];
    EXPECT_TRUE(change.Has(kSessionProfileEdited));
    EXPECT_TRUE(change.Has(kSessionPendingChanged)) << "the first edit marks the profile";
    EXPECT_FALSE(change.Has(kSessionCurrentChanged));
    EXPECT_EQ(change.profile, &At(0));
    EXPECT_EQ(change.block, ProfileBlock::Mouse);
    EXPECT_EQ(change.applyFlags, APPLY_GENERAL);
    EXPECT_EQ(change.origin, &origin);
    // Unapplied marks are kept per profile and per block. One stored Mouse edit marks only Mouse
    // on the edited profile.
    EXPECT_TRUE(session.HasUnapplied(At(0), ProfileBlock::Mouse));
    EXPECT_FALSE(session.HasUnapplied(At(0), ProfileBlock::Keyboard));
    EXPECT_FALSE(session.HasUnapplied(At(1)));
}

TEST_F(ProfileSessionTest, ARefusedOrEmptyEditChangesNoByteAndTellsNobody) {
    const Profile before = At(0);
    // The lambda writes 1 into its copy and then refuses. The memcmp below shows that write never
    // reached the stored profile.
    const EditResult refused = session.Edit([](Profile& p) {
        p.ms.dpi[0].x = 1;  // written into the copy, then refused
        return EditResult::Refused(u"not a step of the sensor");
    });
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.refusal, u"not a step of the sensor");
    // A Stored result whose third argument is false still counts as success. The checks below show
    // it leaves the bytes, the listeners and the marks untouched.
    const EditResult unchanged = session.Edit([](Profile&) { return EditResult::Stored(ProfileBlock::Pad, APPLY_GENERAL, false); });
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(std::memcmp(&before, &At(0), sizeof(Profile)), 0);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FALSE(session.HasUnapplied(At(0)));

    // Without a current profile nothing is edited.
    session.Store().SetCurrent(nullptr);
    // With no current profile, Edit returns a false result and never stores anything.
    EXPECT_FALSE(session.Edit([](Profile&) { return EditResult::Stored(ProfileBlock::Pad, 0); }));
}

// Select notifies only when the current profile really changes to a record in the list.
// Reselecting the same record, passing a copy at another address, or passing null each leave the
// current profile as it was and stay silent.
TEST_F(ProfileSessionTest, SelectingTellsTheCauseOnceAndOnlyForARecordOfTheList) {
    session.Select(&At(2), SwitchCause::AutoSwitch);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard[0].Has(kSessionCurrentChanged));
    EXPECT_EQ(listener.heard[0].cause, SwitchCause::AutoSwitch);
    EXPECT_EQ(session.Current(), &At(2));
    EXPECT_EQ(session.CurrentPosition(), 2);

    session.Select(&At(2), SwitchCause::User);
    Profile stranger = At(1);
    session.Select(&stranger, SwitchCause::User);
    session.Select(nullptr, SwitchCause::User);
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(session.Current(), &At(2));
}

// MarkApplied clears one block's mark and leaves the others. Restore(Keyboard) switches back to
// the first profile with cause Restore, in one change carrying both the switch and the edit flag.
// It marks Keyboard on the first two profiles and leaves the third unmarked.
TEST_F(ProfileSessionTest, AppliedBlocksLoseTheirMarkAndRestoreMarksTheFirstTwo) {
    session.Edit([](Profile&) { return EditResult::Stored(ProfileBlock::Mouse, APPLY_KEYS); });
    session.Edit([](Profile&) { return EditResult::Stored(ProfileBlock::Pad, APPLY_GENERAL); });
    session.MarkApplied(At(0), ProfileBlock::Mouse);
    EXPECT_FALSE(session.HasUnapplied(At(0), ProfileBlock::Mouse));
    EXPECT_TRUE(session.HasUnapplied(At(0), ProfileBlock::Pad));

    session.Select(&At(2), SwitchCause::User);
    listener.heard.clear();
    session.Restore(ProfileBlock::Keyboard);
    EXPECT_EQ(session.Current(), &At(0));
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard[0].Has(kSessionCurrentChanged));
    EXPECT_TRUE(listener.heard[0].Has(kSessionProfileEdited));
    EXPECT_EQ(listener.heard[0].cause, SwitchCause::Restore);
    EXPECT_TRUE(session.HasUnapplied(At(0), ProfileBlock::Keyboard));
    EXPECT_TRUE(session.HasUnapplied(At(1), ProfileBlock::Keyboard));
    EXPECT_FALSE(session.HasUnapplied(At(2)));
}

// dpiLevel reads -1 before any report. Each report causes its own notification carrying only the
// device-reported flag, and the profile bytes stay the same.
TEST_F(ProfileSessionTest, MouseReportsAreKeptAndToldWithoutTouchingAProfile) {
    const Profile before = At(0);
    EXPECT_EQ(session.Mouse().dpiLevel, -1);
    session.ReportMouseLevel(2);
    session.ReportMouseKeyMode(1);
    EXPECT_EQ(session.Mouse().dpiLevel, 2);
    EXPECT_EQ(session.Mouse().keyMode, 1);
    ASSERT_EQ(listener.heard.size(), 2u);
    for (const SessionChange& change : listener.heard) {
        EXPECT_EQ(change.events, uint32_t(kSessionDeviceReported));
    }
    EXPECT_EQ(std::memcmp(&before, &At(0), sizeof(Profile)), 0);
}

// The listener edits and removes itself while a change is being delivered. The session must
// survive its listener list changing mid-delivery.
TEST_F(ProfileSessionTest, AListenerMayEditAndLeaveFromItsCallback) {
    struct CEditingListener final : SessionListener {
        CProfileSession* pSession = nullptr;
        int nCalls = 0;
        void OnSessionChanged(const SessionChange& change) override {
            ++nCalls;
            if (!change.Has(kSessionCurrentChanged)) return;
            pSession->Edit([](Profile& p) {
                p.pad.curLedMode = 3;
                return EditResult::Stored(ProfileBlock::Pad, APPLY_GENERAL);
            });
            pSession->RemoveListener(this);
        }
    } editing;
    editing.pSession = &session;
    session.AddListener(&editing);
    session.Select(&At(1), SwitchCause::User);
    EXPECT_EQ(At(1).pad.curLedMode, 3u);
    // Everyone hears the switch, then the edit made in answer to it.
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_TRUE(listener.heard[0].Has(kSessionCurrentChanged));
    EXPECT_TRUE(listener.heard[1].Has(kSessionProfileEdited));
    // Two calls show the editing listener heard its own edit as well as the switch before it left.
    EXPECT_EQ(editing.nCalls, 2);
    // Only the recording listener hears this second switch.
    session.Select(&At(2), SwitchCause::User);
    EXPECT_EQ(editing.nCalls, 2) << "a listener that left hears nothing more";
    EXPECT_EQ(listener.heard.size(), 3u);
}

}  // namespace
}  // namespace pexon
