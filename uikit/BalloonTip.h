// A balloon tip: a small frameless window with an icon, a bold title and an
// optional body text, its pointer at an anchor (the centre of a control, or
// a point on the screen). It closes after its time, and, as asked, on a key
// press or when the mouse moves.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class QLabel;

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

    QString Title() const { return m_title; }
    QString Text() const { return m_text; }
    Icon GetIcon() const { return m_icon; }
    int Timeout() const { return m_timeoutMs; }
    Options GetOptions() const { return m_options; }
    // The point the balloon's pointer touches (screen coordinates).
    QPoint Anchor() const { return m_anchor; }

    ~CBalloonTip() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBalloonTip(const QString& title, const QString& text, const QPoint& anchor, Icon icon, int timeoutMs,
                Options options);
    void Place();

    QString m_title, m_text;
    QPoint m_anchor;
    Icon m_icon;
    int m_timeoutMs;
    Options m_options;
    QTimer m_timer;
    QPoint m_mouseAtShow;
    bool m_pointerUp = true;  // the pointer is on the balloon's top edge
    QLabel* m_titleLabel;
    QLabel* m_textLabel;
    QLabel* m_iconLabel;
    static QPointer<CBalloonTip> s_current;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CBalloonTip::Options)
