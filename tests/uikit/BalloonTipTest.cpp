// The balloon tip: anchored at a control, closed by its time, a key or the
// mouse as asked.
#include <QtGui/QScreen>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "uikit/BalloonTip.h"
#include "tests/uikit/Screenshot.h"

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

// A dialog like the system's: room, a field, and right below it OK and
// Cancel; in the middle of the screen.
struct ClosingDialog {
    QDialog dialog;
    QLineEdit* name;
    QPushButton* ok;
    QPushButton* cancel;
    ClosingDialog() {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addStretch(1);
        name = new QLineEdit(&dialog);
        layout->addWidget(name);
        auto* row = new QHBoxLayout;
        ok = new QPushButton("OK", &dialog);
        ok->setObjectName("buttonOK");
        cancel = new QPushButton("Cancel", &dialog);
        cancel->setObjectName("buttonCancel");
        row->addWidget(ok);
        row->addWidget(cancel);
        layout->addLayout(row);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        dialog.resize(320, 200);
        dialog.move(QGuiApplication::primaryScreen()->availableGeometry().center() - QPoint(160, 100));
        dialog.show();
    }
    static QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
};

// The pointer's tip touches the anchor: the top edge (pointer up) or the
// bottom edge (pointer down) is at the anchor, and the tip lies within.
bool TipOnAnchor(const CBalloonTip* tip) {
    const QRect r = tip->geometry();
    const QPoint a = tip->Anchor();
    return (r.top() == a.y() || r.bottom() + 1 == a.y()) && r.left() < a.x() && a.x() < r.right();
}

}  // namespace

class CBalloonTipTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        CBalloonTip::SetCompositorForTesting(std::nullopt);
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

    void withoutACompositorTheBalloonIsCutToItsShape() {
        Dialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.window));
        // No compositor (plain X11, a remote desktop, Xvfb): an opaque
        // window cut to the balloon's outline, nothing left to show black.
        CBalloonTip::SetCompositorForTesting(false);
        QPointer<CBalloonTip> tip = CBalloonTip::Launch("Validation Errors.", "Enter a facility name.", d.user);
        QCOMPARE(tip->GetDrawing(), CBalloonTip::Shaped);
        QVERIFY(!tip->testAttribute(Qt::WA_TranslucentBackground));
        const QRegion shape = tip->mask();
        QVERIFY(shape.contains(tip->rect().center()));
        QVERIFY(TipOnAnchor(tip));
        const bool pointerUp = tip->geometry().top() == tip->Anchor().y();
        QVERIFY(shape.contains(tip->mapFromGlobal(tip->Anchor()) + QPoint(2, pointerUp ? 8 : -8)));  // the pointer
        for (const QPoint corner : {tip->rect().topLeft(), tip->rect().topRight(), tip->rect().bottomLeft(),
                                    tip->rect().bottomRight()})
            QVERIFY(!shape.contains(corner));
        UIKIT_SCREENSHOT(tip, "balloontip-shaped");

        // A compositor: a translucent window, not cut.
        CBalloonTip::SetCompositorForTesting(true);
        tip = CBalloonTip::Launch("Validation Errors.", "Enter a facility name.", d.user);
        QCOMPARE(tip->GetDrawing(), CBalloonTip::Translucent);
        QVERIFY(tip->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(tip->mask().isEmpty());

        // Asked anew each time: the offscreen platform's windows are images,
        // composited as they are drawn.
        CBalloonTip::SetCompositorForTesting(std::nullopt);
        if (QGuiApplication::platformName() == "offscreen") QVERIFY(CBalloonTip::CompositorRunning());
    }

    void neverCoversTheButtonsThatCloseTheDialog() {
        ClosingDialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        const QRect ok = ClosingDialog::Global(d.ok), cancel = ClosingDialog::Global(d.cancel);
        // At the field above the buttons, and at the dialog's centre (as the
        // set-up windows show their reasons).
        for (QWidget* anchor : {static_cast<QWidget*>(d.name), static_cast<QWidget*>(&d.dialog)}) {
            QPointer<CBalloonTip> tip = CBalloonTip::Launch(
                "Validation Errors.", "Enter a facility name.\nEnter a facility abbreviation.", anchor);
            QVERIFY2(!tip->geometry().intersects(ok) && !tip->geometry().intersects(cancel),
                     qPrintable(anchor->objectName()));
            QVERIFY(TipOnAnchor(tip));
            QVERIFY(CBalloonTip::ClosingButtonRects(anchor) == (QList<QRect>{ok, cancel}));
        }
        // Cancel takes the click while the balloon shows.
        QVERIFY(CBalloonTip::Current());
        QTest::mouseClick(d.cancel, Qt::LeftButton);
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!d.dialog.isVisible());
    }

    void escapeClosesTheBalloonAndNotTheDialog() {
        ClosingDialog d;
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        d.name->setFocus();
        // Whatever the options.
        for (CBalloonTip::Options options : {CBalloonTip::Options(CBalloonTip::CloseOnKeyPress), CBalloonTip::Options()}) {
            QPointer<CBalloonTip> tip = CBalloonTip::Launch("Please select a Term.", QString(), d.name,
                                                            CBalloonTip::Error, 3000, options);
            QTest::keyClick(d.name, Qt::Key_Escape);
            QTRY_VERIFY(tip.isNull());
            QVERIFY(d.dialog.isVisible());
        }
        // With no balloon, Escape is the dialog's again.
        QTest::keyClick(d.name, Qt::Key_Escape);
        QVERIFY(!d.dialog.isVisible());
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
        // On a real display (xcb), the screen as the user sees it: the
        // balloon over its window, drawn as the display's compositor allows.
        // Its rounded corner shows the window below, not black.
        if (QGuiApplication::platformName() == "xcb") {
            QTest::qWait(300);
            const QRect area = d.window.frameGeometry().united(tip->frameGeometry()).adjusted(-20, -20, 20, 20);
            const QImage screen = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                      .toImage();
            QVERIFY(screen.save(vktest::ScreenshotFolder() + "/balloontip-xcb.png"));
            const QPoint corner = tip->geometry().topLeft() - area.topLeft();
            QVERIFY2(qGray(screen.pixel(corner)) > 64, "the balloon's corner is black");
        }
    }
};
VK_QTEST_REGISTER(CBalloonTipTest);

#include "BalloonTipTest.moc"
