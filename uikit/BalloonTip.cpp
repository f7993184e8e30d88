/*
 * Shows one tip window at a time and works out where it stands and what outline it has. Launch and
 * LaunchAt both lead to Open, which closes the previous tip, then builds, places and shows the new
 * one and starts its timer, in that order. Place settles the side and the pointer's position and
 * leaves them in m_pointerUp and m_tipX; Shape turns these into the outline that the window mask
 * and paintEvent share, so Place must run before either of them. A filter on the whole
 * application, installed by the constructor, watches the keys and mouse moves that close the tip.
 */
#include "uikit/BalloonTip.h"

#include <string>

#include <QtGui/QBitmap>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#if VK_HAVE_XCB && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

// Turns null by itself when the balloon is destroyed, so a balloon that closed on its own leaves
// no dangling pointer for Open or Current.
QPointer<CBalloonTip> CBalloonTip::s_current;

namespace {
// Used by the margins, the fit test and Shape alike: the room left in the layout and the pointer
// drawn there stay equal.
constexpr int kPointerHeight = 12;
constexpr int kPointerOffset = 24;  // from the balloon's left edge to the pointer's tip
constexpr int kTipMargin = 10;      // the tip stays this far inside the balloon's edges
constexpr int kMoveTolerance = 4;   // pixels the mouse may move before the balloon closes

// Read while a balloon is built, so a new value changes the balloons made later and not one
// already on the screen.
std::optional<bool> s_compositorForTesting;

// Whether a compositing manager owns the selection _NET_WM_CM_S<screen> of
// the X server the application is connected to.
bool X11CompositorRunning() {
#if VK_HAVE_XCB && QT_CONFIG(xcb)
    // The interface is null when the application does not run on X11; that counts as no
    // compositor.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    // A null name means the DISPLAY variable. The host string is allocated on success and belongs
    // to the caller. A display of ":0.1" gives screen 1 and so the selection "_NET_WM_CM_S1".
    if (xcb_parse_display(nullptr, &host, &display, &screen)) std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    // Only an atom that exists can be owned.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
    // A failed request gives a null reply, taken here as no such atom. The atom is copied out
    // before the reply, which the caller owns, is freed.
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return running;
#else
    return false;
#endif
}

// Inside a button box the role alone decides: an Apply button there gives false whatever its
// object name is. The names further down count just for buttons whose direct parent is not a
// button box.
bool IsClosingButton(const QPushButton* button) {
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
        switch (box->buttonRole(const_cast<QPushButton*>(button))) {
        case QDialogButtonBox::AcceptRole:
        case QDialogButtonBox::RejectRole:
        case QDialogButtonBox::DestructiveRole:
        case QDialogButtonBox::YesRole:
        case QDialogButtonBox::NoRole: return true;
        default: return false;
        }
    }
    const QString name = button->objectName();
    return name == QLatin1String("buttonOK") || name == QLatin1String("buttonCancel") ||
           name == QLatin1String("buttonClose");
}
}  // namespace

CBalloonTip* CBalloonTip::Launch(const QString& title, const QString& text, QWidget* anchor, Icon icon,
                                 int timeoutMs, Options options) {
    // Without a widget the pointer goes to point (0, 0) of the screen coordinates, and there are
    // no buttons to keep clear of.
    if (!anchor) return Open(title, text, QPoint(), icon, timeoutMs, options, {});
    return Open(title, text, anchor->mapToGlobal(anchor->rect().center()), icon, timeoutMs, options,
                ClosingButtonRects(anchor));
}

CBalloonTip* CBalloonTip::LaunchAt(const QString& title, const QString& text, const QPoint& globalAnchor, Icon icon,
                                   int timeoutMs, Options options) {
    // A bare point belongs to no window, so no buttons are kept clear and the screen's edges alone
    // shift the balloon.
    return Open(title, text, globalAnchor, icon, timeoutMs, options, {});
}

CBalloonTip* CBalloonTip::Open(const QString& title, const QString& text, const QPoint& globalAnchor, Icon icon,
                               int timeoutMs, Options options, const QList<QRect>& keepClear) {
    // Closing hides the old balloon now, but its deletion waits for the event loop, so for a while
    // both objects exist. The hidden one ignores the events its filter still receives.
    if (s_current) s_current->close();
    auto* tip = new CBalloonTip(title, text, globalAnchor, icon, timeoutMs, options);
    s_current = tip;
    // Placing comes before showing, so that the first paint already finds the final size, pointer
    // and mask.
    tip->Place(keepClear);
    tip->show();
    // With a timeout of 0 or less no timer runs: the balloon stays until a click, Escape, one of
    // its options or the next balloon closes it.
    if (timeoutMs > 0) tip->m_timer.start(timeoutMs);
    return tip;
}

bool CBalloonTip::CompositorRunning() {
    // The tests' answer outranks the platform, so both ways of drawing can be tried on one
    // machine.
    if (s_compositorForTesting) return *s_compositorForTesting;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) return X11CompositorRunning();
    // The prefix also takes in platform names such as "wayland-egl".
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen");
}

void CBalloonTip::SetCompositorForTesting(std::optional<bool> running) { s_compositorForTesting = running; }

QList<QRect> CBalloonTip::ClosingButtonRects(const QWidget* anchor) {
    QList<QRect> rects;
    // The search starts from the top-level window, so closing buttons far from the anchor in the
    // widget tree are found too.
    const QWidget* window = anchor->window();
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        // The balloon points into its anchor: an anchor inside a button
        // leaves that button as it is.
        if (!button->isVisible() || button == anchor || button->isAncestorOf(anchor) || !IsClosingButton(button))
            continue;
        // In screen coordinates, because Place compares these with balloon rectangles that are in
        // screen coordinates as well.
        rects << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    return rects;
}

CBalloonTip* CBalloonTip::Current() { return s_current; }

CBalloonTip::Icon CBalloonTip::IconOfNoticeType(unsigned int mbIcon) {
    // Just the bits of 0xF0 choose the icon; the low bits of a combined value do not matter. For
    // example 0x31 & 0xF0 is 0x30, a warning.
    switch (mbIcon & 0xF0u) {
    case 0x10: return Error;
    case 0x20:  // a question mark has no balloon icon of its own
    case 0x40: return Information;
    case 0x30: return Warning;
    default: return NoIcon;
    }
}

CBalloonTip::CBalloonTip(const QString& title, const QString& text, const QPoint& anchor, Icon icon, int timeoutMs,
                         Options options)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_title(title),
      m_text(text),
      m_anchor(anchor),
      m_icon(icon),
      m_timeoutMs(timeoutMs),
      m_options(options) {
    // Nobody else deletes the balloon: closing it by timer, key or click also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Decided once, before the window is shown: the transparency attribute has to be set before
    // the native window exists, so a compositor that starts later does not change this balloon.
    m_drawing = CompositorRunning() ? Translucent : Shaped;
    if (m_drawing == Translucent) setAttribute(Qt::WA_TranslucentBackground);
    // The window below keeps the keyboard focus, so typing goes on there. That is why keys are
    // watched through the application's filter and not through this widget's own key events.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("balloonTip");

    m_iconLabel = new QLabel(this);
    // NoIcon also gets this pixmap, but its label is hidden further down, and a hidden label takes
    // no room in the layout.
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    if (icon == Error) pixmap = QStyle::SP_MessageBoxCritical;
    if (icon == Warning) pixmap = QStyle::SP_MessageBoxWarning;
    m_iconLabel->setPixmap(style()->standardIcon(pixmap).pixmap(24, 24));
    m_iconLabel->setVisible(icon != NoIcon);

    m_titleLabel = new QLabel(title, this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    // Plain text shows characters such as "<" as they are, where a label would otherwise guess at
    // rich text.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_textLabel = new QLabel(text, this);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setVisible(!text.isEmpty());
    // Together with the word wrap this makes a long text grow downwards instead of across the
    // screen.
    m_textLabel->setMaximumWidth(360);

    auto* row = new QHBoxLayout;
    row->addWidget(m_iconLabel, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_textLabel);
    row->addLayout(texts, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(row);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    // The place that later mouse moves are measured from, so small tremors do not add up.
    m_mouseAtShow = QCursor::pos();
    // On the application object the filter sees the events of all its widgets, not just those sent
    // to the balloon.
    qApp->installEventFilter(this);
}

CBalloonTip::~CBalloonTip() {
    // The application object may be gone already when a late balloon is destroyed; qApp is null
    // then.
    if (qApp) qApp->removeEventFilter(this);
}

void CBalloonTip::Place(const QList<QRect>& keepClear) {
    // The constructor installs a QVBoxLayout, which this cast relies on.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    // The pointer's room is a margin on its side; the size is the same on both.
    outer->setContentsMargins(12, 8 + kPointerHeight, 12, 8);
    const QSize size = sizeHint();
    // Stays invalid when there is no screen at all; each test below then passes and nothing is
    // clamped.
    QRect screen;
    if (QScreen* s = QGuiApplication::screenAt(m_anchor))
        screen = s->availableGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();

    // Below the anchor with the pointer up, unless it does not fit there.
    const bool belowFits = !(screen.isValid() && m_anchor.y() + kPointerHeight + size.height() + 12 > screen.bottom());
    // Above, the height alone must fit; below, 24 pixels more are asked for. A balloon 80 high on
    // a screen from 0 to 1079 fits below an anchor down to y = 975, and above one from y = 80 on.
    const bool aboveFits = !screen.isValid() || m_anchor.y() - size.height() >= screen.top();
    // The balloon's rectangle with the tip at `tip` from its left edge,
    // kept on the screen sideways.
    auto place = [&](bool up, int tip) {
        int x = m_anchor.x() - tip;
        // On a screen from 0 to 1919, an anchor at x = 1900 and a balloon 300 wide give 1876,
        // pulled back to 1619; the pointer then ends up 281 from the left edge. The qMax keeps the
        // range in order for a balloon wider than the screen, which then starts at the screen's
        // left edge.
        if (screen.isValid()) x = qBound(screen.left(), x, qMax(screen.left(), screen.right() - size.width()));
        return QRect(QPoint(x, up ? m_anchor.y() : m_anchor.y() - size.height()), size);
    };
    auto clear = [&](const QRect& r) {
        for (const QRect& k : keepClear)
            if (r.intersects(k)) return false;
        return true;
    };
    // The usual place first; then along the pointer on that side, then on
    // the other side; where nothing is clear, the usual place.
    QList<bool> sides{belowFits};
    // True stands for below the anchor. The second side is added when both fit; when below does
    // not fit, above is the one side tried.
    if (belowFits && aboveFits) sides << false;
    QList<int> tips{kPointerOffset};
    // Steps of 8 between the margins: a balloon 100 wide tries 24 first and then 10, 18, 26 and so
    // on up to 90.
    for (int tip = kTipMargin; tip <= size.width() - kTipMargin; tip += 8) tips << tip;
    bool up = belowFits;
    QRect chosen = place(up, kPointerOffset);
    bool found = clear(chosen);
    // The side is the outer loop, so the balloon slides along its usual side completely before it
    // changes to the other. The first clear rectangle wins.
    for (int i = 0; !found && i < sides.size(); ++i)
        for (int tip : tips) {
            const QRect r = place(sides[i], tip);
            if (!clear(r)) continue;
            up = sides[i];
            chosen = r;
            found = true;
            break;
        }

    // Must be set before Shape is called for the mask, and the margins must follow it, or the
    // labels would lie under the pointer.
    m_pointerUp = up;
    if (m_pointerUp)
        outer->setContentsMargins(12, 8 + kPointerHeight, 12, 8);
    else
        outer->setContentsMargins(12, 8, 12, 8 + kPointerHeight);
    resize(size);
    move(chosen.topLeft());
    // The tip sits on the anchor even when the balloon was pushed sideways.
    m_tipX = qBound(kTipMargin, m_anchor.x() - chosen.left(), qMax(kTipMargin, size.width() - kTipMargin));
    // Built last, since Shape reads the widget's size as well as m_pointerUp and m_tipX.
    if (m_drawing == Shaped) {
        // Opaque, cut to the outline: no black corners without a compositor.
        QBitmap mask(size);
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        // The pen belongs to the mask too: without it the border line that paintEvent draws could
        // be cut off in places. Pixels of color0 are cut away, those of color1 stay.
        painter.setPen(QPen(Qt::color1, 1));
        painter.setBrush(Qt::color1);
        painter.drawPath(Shape());
        // Painting on the bitmap must be finished before it is handed to setMask.
        painter.end();
        setMask(mask);
    }
}

QPainterPath CBalloonTip::Shape() const {
    // Half a pixel inwards puts the one-pixel border on whole pixels and keeps it inside the
    // window.
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_pointerUp)
        body.setTop(body.top() + kPointerHeight);
    else
        body.setBottom(body.bottom() - kPointerHeight);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    const qreal tipX = m_tipX;
    QPainterPath pointer;
    // The base is 20 wide and starts 4 left of the tip, held 8 away from both sides because of the
    // round corners. At width 300 a tip at 24 gives a base from 20 to 40; a tip at 290 gives 272
    // to 292, so the pointer leans.
    const qreal baseLeft = qBound<qreal>(8, tipX - 4, width() - 28);
    if (m_pointerUp) {
        pointer.moveTo(tipX, 0.5);
        pointer.lineTo(baseLeft + 20, body.top() + 1);
        pointer.lineTo(baseLeft, body.top() + 1);
    } else {
        pointer.moveTo(tipX, height() - 0.5);
        pointer.lineTo(baseLeft + 20, body.bottom() - 1);
        pointer.lineTo(baseLeft, body.bottom() - 1);
    }
    pointer.closeSubpath();
    // The base lies one pixel inside the body, so the two overlap and unite into one outline
    // without a line between them.
    return path.united(pointer);
}

void CBalloonTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Smooth edges need the transparency a compositor gives; a shaped
    // window's edge is the mask's.
    painter.setRenderHint(QPainter::Antialiasing, m_drawing == Translucent);
    painter.setPen(QPen(QColor(0x76, 0x76, 0x76), 1));
    painter.setBrush(QColor(0xff, 0xff, 0xe1));
    painter.drawPath(Shape());
}

void CBalloonTip::mousePressEvent(QMouseEvent*) { close(); }

bool CBalloonTip::eventFilter(QObject*, QEvent* event) {
    // A balloon that was closed waits for its deletion: it takes no more events.
    if (!isVisible()) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Escape is for the balloon alone: the dialog below stays open.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Returning true after this keeps the key from the widget it was meant for, so a
            // dialog does not take it as its own Escape.
            close();
            return true;
        }
        // Unlike Escape, this key still reaches its widget: the user can go on typing while the
        // balloon goes.
        if (m_options.testFlag(CloseOnKeyPress)) close();
        break;
    case QEvent::MouseMove:
        if (m_options.testFlag(CloseOnMouseMove)) {
            // Global coordinates, because the event may belong to any widget and its local
            // position would not compare with m_mouseAtShow.
            QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // The length is the sum of both distances: a move by 2 and 2 gives 4 and is tolerated,
            // one by 3 and 2 gives 5 and closes.
            if ((pos - m_mouseAtShow).manhattanLength() > kMoveTolerance) close();
        }
        break;
    default: break;
    }
    return false;
}
