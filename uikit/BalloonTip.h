// A balloon tip: a small frameless window with an icon, a bold title and an
// optional body text, its pointer at an anchor (the centre of a control, or
// a point on the screen). It closes after its time, and, as asked, on a key
// press or when the mouse moves; Escape always closes it, and goes no
// further (the dialog below stays open).
//
// Where a compositor runs, the balloon is a translucent window with smooth
// edges. Without one (plain X11, remote desktops, Xvfb) a translucent
// window would show black where it is transparent, so the balloon is an
// opaque window cut to its shape.
//
// A balloon anchored at a control never covers the buttons that close the
// control's window (a dialog button box's buttons, and the push buttons
// this system's forms name buttonOK, buttonCancel and buttonClose): it moves
// along its pointer or to the other side of the anchor.
#pragma once

#include <optional>

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class QLabel;
class QPainterPath;

class CBalloonTip : public QWidget {
    Q_OBJECT
public:
    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Error = 3 };
    enum Option {
        CloseOnKeyPress = 0x1,
        CloseOnMouseMove = 0x2,
        NoFadeOut = 0x4,
    };
    Q_DECLARE_FLAGS(Options, Option)
    enum Drawing { Translucent, Shaped };

    // Shows a balloon at the centre of `anchor` (a control, or a dialog).
    // The balloon is a window of its own; it deletes itself when it closes.
    // A balloon shown before is closed first: one balloon at a time.
    static CBalloonTip* Launch(const QString& title, const QString& text, QWidget* anchor,
                               Icon icon = Error, int timeoutMs = 3000,
                               Options options = Options(CloseOnKeyPress) | NoFadeOut);
    // The same at a point of the screen.
    static CBalloonTip* LaunchAt(const QString& title, const QString& text, const QPoint& globalAnchor,
                                 Icon icon = Error, int timeoutMs = 3000,
                                 Options options = Options(CloseOnKeyPress) | NoFadeOut);
    // The balloon shown now, or nullptr.
    static CBalloonTip* Current();
    // The icon of a notice's MB_ICON value (0x10 error, 0x30 warning, 0x40
    // information, else none).
    static Icon IconOfNoticeType(unsigned int mbIcon);
    // Whether the windows are composited: on X11 whether a compositing
    // manager holds the screen's selection; always on Wayland and on the
    // offscreen platform (whose windows are images); never elsewhere.
    static bool CompositorRunning();
    // Tests choose the answer of CompositorRunning; nullopt asks again.
    static void SetCompositorForTesting(std::optional<bool> running);
    // The rectangles (screen coordinates) a balloon anchored at the control
    // keeps clear: the visible buttons that close the control's window.
    static QList<QRect> ClosingButtonRects(const QWidget* anchor);

    QString Title() const { return m_title; }
    QString Text() const { return m_text; }
    Icon GetIcon() const { return m_icon; }
    int Timeout() const { return m_timeoutMs; }
    Options GetOptions() const { return m_options; }
    // The point the balloon's pointer touches (screen coordinates).
    QPoint Anchor() const { return m_anchor; }
    // How the balloon is drawn, chosen when it is made.
    Drawing GetDrawing() const { return m_drawing; }

    ~CBalloonTip() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBalloonTip(const QString& title, const QString& text, const QPoint& anchor, Icon icon, int timeoutMs,
                Options options);
    static CBalloonTip* Open(const QString& title, const QString& text, const QPoint& globalAnchor, Icon icon,
                             int timeoutMs, Options options, const QList<QRect>& keepClear);
    // Chooses the side and the position along the pointer, keeping clear
    // of keepClear when it can.
    void Place(const QList<QRect>& keepClear);
    // The outline of body and pointer, in the balloon's coordinates.
    QPainterPath Shape() const;

    QString m_title, m_text;
    QPoint m_anchor;
    Icon m_icon;
    int m_timeoutMs;
    Options m_options;
    QTimer m_timer;
    QPoint m_mouseAtShow;
    bool m_pointerUp = true;  // the pointer is on the balloon's top edge
    int m_tipX = 0;           // the pointer's tip, from the balloon's left edge
    Drawing m_drawing = Translucent;
    QLabel* m_titleLabel;
    QLabel* m_textLabel;
    QLabel* m_iconLabel;
    static QPointer<CBalloonTip> s_current;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CBalloonTip::Options)
