// The balloon tip: anchored at a control, closed by its time, a key or the
// mouse as asked.
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "BalloonTip.h"
#include "Screenshot.h"

namespace {

struct Dialog {
    QWidget window;
    QLineEdit* user;
    QLineEdit* password;
    Dialog() {
        auto* layout = new QVBoxLayout(&window);
        user = new QLineEdit(&window);
        password = new QLineEdit(&window);
        layout->addWidget(user);
        layout->addWidget(password);
        window.resize(300, 120);
        window.show();
    }
};

}  // namespace

class CBalloonTipTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (CBalloonTip* tip = CBalloonTip::Current()) tip->close();
        QTRY_VERIFY(CBalloonTip::Current() == nullptr);
    }

    void anchoredAtTheControlsCentre() {
        Dialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.window));
        QPointer<CBalloonTip> tip = CBalloonTip::Launch("Unathorized", "Invalid login credentials.", d.user);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->Title(), QString("Unathorized"));
        QCOMPARE(tip->Text(), QString("Invalid login credentials."));
        QCOMPARE(tip->GetIcon(), CBalloonTip::Error);
        QCOMPARE(tip->Timeout(), 3000);
        QCOMPARE(tip->Anchor(), d.user->mapToGlobal(d.user->rect().center()));
        QCOMPARE(CBalloonTip::Current(), tip.data());
        // The pointer's tip is on the anchor: the balloon's top edge is there.
        QCOMPARE(tip->geometry().top(), tip->Anchor().y());
    }

    void closesAfterItsTime() {
        Dialog d;
        QPointer<CBalloonTip> tip = CBalloonTip::Launch("Please select a Term.", QString(), d.user,
                                                        CBalloonTip::Error, 50);
        QVERIFY(tip);
        QTRY_VERIFY(tip.isNull());
    }

    void keyAndMouseClosingFollowTheOptions() {
        Dialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.window));
        // Close on a key press: the default.
        QPointer<CBalloonTip> tip = CBalloonTip::Launch("Please select a sport.", QString(), d.password);
        QTest::keyClick(d.password, Qt::Key_A);
        QTRY_VERIFY(tip.isNull());

        // Without the option a key leaves it open; a mouse move closes it when asked.
        tip = CBalloonTip::Launch("Moves", QString(), d.password, CBalloonTip::Warning, 3000,
                                  CBalloonTip::CloseOnMouseMove);
        QTest::keyClick(d.password, Qt::Key_B);
        QTest::qWait(10);
        QVERIFY(!tip.isNull());
        QTest::mouseMove(d.user, d.user->rect().center() + QPoint(40, 0));
        QTRY_VERIFY(tip.isNull());

        // Neither option: only the time closes it.
        tip = CBalloonTip::Launch("Stays", QString(), d.password, CBalloonTip::Information, 3000, {});
        QTest::keyClick(d.password, Qt::Key_C);
        QTest::mouseMove(d.password, QPoint(5, 5));
        QTest::qWait(10);
        QVERIFY(!tip.isNull());
    }

    void oneBalloonAtATime() {
        Dialog d;
        QPointer<CBalloonTip> first = CBalloonTip::Launch("First", QString(), d.user);
        QPointer<CBalloonTip> second = CBalloonTip::Launch("Second", QString(), d.password);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(CBalloonTip::Current(), second.data());
    }

    void noticeIconsMapToBalloonIcons() {
        QCOMPARE(CBalloonTip::IconOfNoticeType(0x10), CBalloonTip::Error);
        QCOMPARE(CBalloonTip::IconOfNoticeType(0x30), CBalloonTip::Warning);
        QCOMPARE(CBalloonTip::IconOfNoticeType(0x40), CBalloonTip::Information);
        QCOMPARE(CBalloonTip::IconOfNoticeType(0x0), CBalloonTip::NoIcon);
        QCOMPARE(CBalloonTip::IconOfNoticeType(0x14), CBalloonTip::Error);  // buttons bits ignored
    }

    void screenshot() {
        Dialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.window));
        CBalloonTip* tip = CBalloonTip::Launch("Validation Errors.",
                                               "Enter a facility name.\nEnter a facility abbreviation.", d.user);
        UIKIT_SCREENSHOT(tip, "balloontip");
    }
};
VK_QTEST_REGISTER(CBalloonTipTest);

#include "BalloonTipTest.moc"
