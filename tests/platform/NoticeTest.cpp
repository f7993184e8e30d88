/*
 * Checks how notices are answered and where they go: a default answer follows from the button
 * flags, and a replaceable sink records or prints the notice. The current sink and the application
 * title outlast a single call, so a test that changes them has to undo it for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include "platform/Notice.h"

TEST(Notice, DefaultAnswers) {
    struct Case { UINT type; int want; };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
    };
    // The MB_DEFBUTTON flag picks by position within the button set: the second of Yes and No is
    // IDNO.
    for (const Case& c : cases) EXPECT_EQ(DefaultNoticeAnswer(c.type), c.want) << std::hex << c.type;
}

TEST(Notice, RecordingSinkKeepsNoticesAndAnswersFromItsQueue) {
    // Declared outside the scope, so that its notices can be read after the scope has ended.
    CRecordingNoticeSink sink;
    {
        CScopedNoticeSink scope(sink);
        SetNoticeAppTitle("QbClient");
        EXPECT_EQ(AfxMessageBox("Memory Error"), IDOK);
        // A queued answer goes before the default, which would be IDYES for the next box.
        sink.QueueAnswer(IDNO);
        EXPECT_EQ(MessageBox(nullptr, "Remove the team?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(AfxMessageBox("Again?", MB_YESNO | MB_DEFBUTTON2), IDNO);  // queue empty: default
        ShowBalloon("Validation Errors.", "- Enter a name.\r\n", MB_ICONERROR, 4000);
        SetNoticeAppTitle(CString());
    }
    EXPECT_NE(&GetNoticeSink(), static_cast<CNoticeSink*>(&sink));  // the scope put the console sink back

    const auto notices = sink.Notices();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].text, "Memory Error");
    // This AfxMessageBox call passes no caption, so the application title is recorded.
    EXPECT_EQ(notices[0].caption, "QbClient");
    EXPECT_EQ(notices[1].caption, "Question");
    EXPECT_EQ(notices[1].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(notices[1].answer, IDNO);
    EXPECT_TRUE(notices[3].balloon);
    EXPECT_EQ(notices[3].caption, "Validation Errors.");
    EXPECT_EQ(notices[3].ms, 4000);
    EXPECT_EQ(sink.LastText(), "- Enter a name.\r\n");
    sink.Clear();
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(Notice, ConsoleSinkWritesToStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Delete the sport?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox("Could not open HTML file.", MB_ICONSTOP), IDOK);
    ShowBalloon("Title", "Balloon text");
    // The answer is printed for the Yes/No box, but not for the OK box or the balloon.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Question: Delete the sport? [No]\nError: Could not open HTML file.\nTitle: Balloon text\n");
}
