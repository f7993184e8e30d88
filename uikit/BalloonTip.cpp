#include "BalloonTip.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

QPointer<CBalloonTip> CBalloonTip::s_current;

namespace {
constexpr int kPointerHeight = 12;
constexpr int kPointerOffset = 24;  // from the balloon's left edge to the pointer's tip
constexpr int kMoveTolerance = 4;   // pixels the mouse may move before the balloon closes
}  // namespace

CBalloonTip* CBalloonTip::Launch(const QString& title, const QString& text, QWidget* anchor, Icon icon,
                                 int timeoutMs, Options options) {
    QPoint point;
    if (anchor) point = anchor->mapToGlobal(anchor->rect().center());
    return LaunchAt(title, text, point, icon, timeoutMs, options);
}

CBalloonTip* CBalloonTip::LaunchAt(const QString& title, const QString& text, const QPoint& globalAnchor, Icon icon,
                                   int timeoutMs, Options options) {
    if (s_current) s_current->close();
    auto* tip = new CBalloonTip(title, text, globalAnchor, icon, timeoutMs, options);
    s_current = tip;
    tip->Place();
    tip->show();
    if (timeoutMs > 0) tip->m_timer.start(timeoutMs);
    return tip;
}

CBalloonTip* CBalloonTip::Current() { return s_current; }

CBalloonTip::Icon CBalloonTip::IconOfNoticeType(unsigned int mbIcon) {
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
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("balloonTip");

    m_iconLabel = new QLabel(this);
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    if (icon == Error) pixmap = QStyle::SP_MessageBoxCritical;
    if (icon == Warning) pixmap = QStyle::SP_MessageBoxWarning;
    m_iconLabel->setPixmap(style()->standardIcon(pixmap).pixmap(24, 24));
    m_iconLabel->setVisible(icon != NoIcon);

    m_titleLabel = new QLabel(title, this);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_textLabel = new QLabel(text, this);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setVisible(!text.isEmpty());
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
    m_mouseAtShow = QCursor::pos();
    qApp->installEventFilter(this);
}

CBalloonTip::~CBalloonTip() {
    if (qApp) qApp->removeEventFilter(this);
}

void CBalloonTip::Place() {
    QSize size = sizeHint();
    QRect screen;
    if (QScreen* s = QGuiApplication::screenAt(m_anchor))
        screen = s->availableGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    // Below the anchor with the pointer up, unless it does not fit there.
    m_pointerUp = !(screen.isValid() && m_anchor.y() + kPointerHeight + size.height() + 12 > screen.bottom());
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (m_pointerUp)
        outer->setContentsMargins(12, 8 + kPointerHeight, 12, 8);
    else
        outer->setContentsMargins(12, 8, 12, 8 + kPointerHeight);
    size = sizeHint();
    resize(size);
    int x = m_anchor.x() - kPointerOffset;
    int y = m_pointerUp ? m_anchor.y() : m_anchor.y() - size.height();
    if (screen.isValid()) x = qBound(screen.left(), x, qMax(screen.left(), screen.right() - size.width()));
    move(x, y);
}

void CBalloonTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_pointerUp)
        body.setTop(body.top() + kPointerHeight);
    else
        body.setBottom(body.bottom() - kPointerHeight);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    // The pointer's tip sits on the anchor even when the balloon was pushed
    // sideways to stay on the screen.
    qreal tipX = qBound<qreal>(10, mapFromGlobal(m_anchor).x(), width() - 10);
    QPainterPath pointer;
    qreal baseLeft = qBound<qreal>(8, tipX - 4, width() - 28);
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
    path = path.united(pointer);
    painter.setPen(QPen(QColor(0x76, 0x76, 0x76), 1));
    painter.setBrush(QColor(0xff, 0xff, 0xe1));
    painter.drawPath(path);
}

void CBalloonTip::mousePressEvent(QMouseEvent*) { close(); }

bool CBalloonTip::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (m_options.testFlag(CloseOnKeyPress)) close();
        break;
    case QEvent::MouseMove:
        if (m_options.testFlag(CloseOnMouseMove)) {
            QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if ((pos - m_mouseAtShow).manhattanLength() > kMoveTolerance) close();
        }
        break;
    default: break;
    }
    return false;
}
