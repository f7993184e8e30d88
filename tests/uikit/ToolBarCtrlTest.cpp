// The toolbar: list tools whose entries carry their own ids, close-up and
// click events.
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QToolBar>

#include "tests/common/GridCellTyping.h"
#include "tests/uikit/Screenshot.h"
#include "uikit/ToolBarCtrl.h"

namespace {

// The main window's bar: Terms, Sports, a separator, Publish.
struct Bar {
    CToolBarCtrl toolbar;
    CToolBarTool* terms;
    CToolBarTool* sports;
    CToolBarTool* publish;
    Bar() {
        terms = toolbar.AddListTool("ID_Terms", "Terms", "Select a Term");
        sports = toolbar.AddListTool("ID_Sports", "Sports", "Select a Sport");
        toolbar.AddSeparator();
        publish = toolbar.AddButtonTool("ID_Publish", "Publish", "Publish Web Pages");
    }
};

}  // namespace

class CToolBarCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void entriesCarryTheirOwnIds() {
        Bar b;
        QCOMPARE(b.toolbar.Tool("ID_Sports"), b.sports);
        QCOMPARE(b.sports->Name(), QString("Sports"));
        QCOMPARE(b.toolbar.Tool("ID_Nothing"), nullptr);
        // Rows in descending name order, each put first: ascending list.
        const std::pair<const char*, long> rows[] = {{"Volleyball", 31}, {"Soccer", 7}, {"Basketball", 12}};
        for (const auto& [name, id] : rows) {
            b.sports->AddItem(name, 0);
            b.sports->SetItemData(0, id);
        }
        QCOMPARE(b.sports->ListCount(), 3);
        QCOMPARE(b.sports->ItemText(0), QString("Basketball"));
        QCOMPARE(b.sports->ItemData(0), 12L);
        QCOMPARE(b.sports->ItemText(2), QString("Volleyball"));
        QCOMPARE(b.sports->ItemData(2), 31L);
        QCOMPARE(b.sports->FindItemData(7), 1);
        QCOMPARE(b.sports->ItemData(9), 0L);  // no such entry
        b.sports->AddItem("Tennis", 44L, -1);
        QCOMPARE(b.sports->ItemText(3), QString("Tennis"));
        QCOMPARE(b.sports->ItemData(3), 44L);
    }

    void textSelectsTheEntryThatHasIt() {
        Bar b;
        b.terms->AddItem("Fall 2026", 2L, -1);
        b.terms->AddItem("Spring 2026", 1L, -1);
        b.terms->SetText("Spring 2026");
        QCOMPARE(b.terms->ListIndex(), 1);
        QCOMPARE(b.terms->ItemData(b.terms->ListIndex()), 1L);
        // A text without an entry is shown, and no entry is selected.
        b.terms->SetText("Summer 2027");
        QCOMPARE(b.terms->ListIndex(), -1);
        QCOMPARE(b.terms->Text(), QString("Summer 2027"));
        // An empty list still shows its text.
        b.terms->Clear();
        QCOMPARE(b.terms->ListCount(), 0);
        b.terms->SetText("Fall 2026");
        QCOMPARE(b.terms->Text(), QString("Fall 2026"));
        // The entry arriving later is selected.
        b.terms->AddItem("Fall 2026", 2L, -1);
        QCOMPARE(b.terms->ListIndex(), 0);
    }

    void closeUpIsReportedWithOrWithoutAChoice() {
        Bar b;
        b.toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.toolbar));
        b.sports->AddItem("Basketball", 12L, -1);
        b.sports->AddItem("Soccer", 7L, -1);
        b.sports->SetListIndex(0);
        QSignalSpy closeUps(&b.toolbar, &CToolBarCtrl::comboCloseUp);

        b.sports->Choose(1);
        QCOMPARE(closeUps.count(), 1);
        QCOMPARE(closeUps.last().at(0).value<CToolBarTool*>(), b.sports);
        QCOMPARE(b.sports->ItemData(b.sports->ListIndex()), 7L);

        // The real drop-down, opened and closed without a choice.
        b.sports->ComboBox()->showPopup();
        QTRY_VERIFY(b.sports->ComboBox()->view()->isVisible());
        QTest::keyClick(b.sports->ComboBox()->view(), Qt::Key_Escape);
        QTRY_COMPARE(closeUps.count(), 2);
        QCOMPARE(b.sports->ListIndex(), 1);

        // The real drop-down with a choice: one close-up, not two.
        b.sports->ComboBox()->showPopup();
        QTRY_VERIFY(b.sports->ComboBox()->view()->isVisible());
        QAbstractItemView* view = b.sports->ComboBox()->view();
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_COMPARE(closeUps.count(), 3);
        QTest::qWait(20);
        QCOMPARE(closeUps.count(), 3);
        QCOMPARE(b.sports->ItemData(b.sports->ListIndex()), 12L);

        // A choice with the keyboard on the closed list counts as a close-up.
        b.sports->ComboBox()->setFocus();
        QTest::keyClick(b.sports->ComboBox(), Qt::Key_Down);
        QCOMPARE(closeUps.count(), 4);
        QCOMPARE(b.sports->ItemData(b.sports->ListIndex()), 7L);
    }

    void anEntryPickedWithTheMouseIsCurrentAtTheCloseUp() {
        // What the window reads when it hears of the close-up (kept until
        // the bar is gone: its list may close up as it goes).
        std::vector<long> chosen;
        Bar b;
        b.toolbar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.toolbar));
        const std::pair<const char*, long> terms[] = {{"Spring 2026", 1}, {"Fall 2026", 2}, {"Summer 2027", 3}};
        for (const auto& [name, id] : terms) b.terms->AddItem(name, id, -1);
        b.terms->SetListIndex(0);
        connect(&b.toolbar, &CToolBarCtrl::comboCloseUp, this,
                [&](CToolBarTool* tool) { chosen.push_back(tool->ItemData(tool->ListIndex())); });
        QVERIFY(vktest::PickWithMouse(b.terms->ComboBox(), 2));
        QTRY_COMPARE(chosen.size(), size_t(1));
        QCOMPARE(chosen.back(), 3L);
        QVERIFY(vktest::PickWithMouse(b.terms->ComboBox(), 1));
        QTRY_COMPARE(chosen.size(), size_t(2));
        QCOMPARE(chosen.back(), 2L);
        QCoreApplication::processEvents();
        QCOMPARE(chosen.size(), size_t(2));  // once per choice
    }

    void buttonToolsReportClicks() {
        Bar b;
        b.toolbar.show();
        QSignalSpy clicks(&b.toolbar, &CToolBarCtrl::toolClick);
        QWidget* button = b.toolbar.Bar()->widgetForAction(b.publish->Action());
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.last().at(0).value<CToolBarTool*>()->Name(), QString("Publish"));
        b.publish->SetEnabled(false);
        b.toolbar.ClickTool("ID_Publish");
        QCOMPARE(clicks.count(), 1);
        b.toolbar.ClickTool("ID_Terms");  // a list is not clicked
        QCOMPARE(clicks.count(), 1);
    }

    void screenshot() {
        Bar b;
        b.terms->AddItem("Fall 2026", 2L, -1);
        b.terms->SetText("Fall 2026");
        b.sports->AddItem("Flag Football", 5L, -1);
        b.sports->SetText("Flag Football");
        b.toolbar.resize(560, 40);
        UIKIT_SCREENSHOT(&b.toolbar, "toolbar");
    }
};
VK_QTEST_REGISTER(CToolBarCtrlTest);

#include "ToolBarCtrlTest.moc"
