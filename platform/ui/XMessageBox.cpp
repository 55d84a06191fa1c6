#include "platform/ui/XMessageBox.h"

#include "platform/core/Cp1251.h"
#include "platform/ui/QtShellServices.h"
#include "platform/ui/WindowTitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

// The type's field that names the default button: 0 the first, 1 the second, ...
constexpr int kDefaultButtonShift = 8;

// The box's layout in pixels.
constexpr int kTextOrigin = 16;          // left and top of the text area
constexpr int kTextAreaExtraWidth = 28;  // the text area's right edge is the measured width + this
constexpr int kTextAreaExtraHeight = 21; // likewise its bottom edge from the measured height
constexpr int kTextWidthBeyondHalfScreen = 80;
constexpr int kTextWidthBeyondHalfScreenBesideIcon = 64; // less the icon's width
constexpr int kIconOrigin = 8;
constexpr int kIconFrame = 2;   // the icon's area is this much larger than the icon
constexpr int kIconToText = 8;  // the text moves right by the icon's width + this
constexpr int kRightMargin = 8; // beside an icon, between the text area and the box's right edge
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kRowBelowContent = 10;
constexpr int kRowToBottom = 12;
constexpr int kRowSideMargins = 32; // the box is at least the row's width + this wide
constexpr int kMinHeight = 70;

// The longest text and caption the box takes, in bytes of UTF-8; longer ones are cut.
constexpr std::size_t kMaxTextBytes = 65535;

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;

struct ButtonOfBox {
    int answer;
    const char* caption; // UTF-8
};

std::vector<ButtonOfBox> ButtonsOf(UINT type) {
    if (type & XMSG_YES_TO_ALL)
        return {{IDYES, "Да"}, {XMSG_ID_YES_TO_ALL, "Да для всех"}, {IDNO, "Нет"}};
    return {{IDYES, "Да"}, {IDNO, "Нет"}};
}

std::optional<QStyle::StandardPixmap> IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION:
        return QStyle::SP_MessageBoxQuestion;
    case MB_ICONWARNING:
        return QStyle::SP_MessageBoxWarning;
    case MB_ICONINFORMATION:
        return QStyle::SP_MessageBoxInformation;
    default:
        return std::nullopt;
    }
}

// The icon of the type as the style draws it in message boxes; null for a type without an icon.
QPixmap IconPixmap(UINT type, const QWidget& box) {
    const std::optional<QStyle::StandardPixmap> icon = IconOf(type);
    if (!icon)
        return {};
    const int extent = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    return box.style()
        ->standardIcon(*icon, nullptr, &box)
        .pixmap(QSize(extent, extent), box.devicePixelRatio());
}

std::size_t DefaultButtonIndex(UINT type, std::size_t buttonCount) {
    const std::size_t named = (type & MB_DEFMASK) >> kDefaultButtonShift;
    return named < buttonCount ? named : 0;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString CutToMaxBytes(std::string_view text) {
    return FromUtf8(Utf8LeftBytes(text, kMaxTextBytes));
}

bool IsErrorHoldingUpTheProgram(UINT type) {
    return (type & MB_ICONMASK) == MB_ICONERROR && (type & MB_SYSTEMMODAL) != 0;
}

const QScreen* ScreenOf(const QWidget* owner) {
    return owner ? owner->screen() : QGuiApplication::primaryScreen();
}

} // namespace

XMessageBoxDialog::XMessageBoxDialog(std::string_view text, std::string_view caption, UINT type,
                                     QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption.empty() ? QStringLiteral("Error") : CutToMaxBytes(caption));

    const QScreen* screen = ScreenOf(owner);
    const int halfScreenWidth = screen ? screen->geometry().width() / 2 : 0;
    // The style's icons may come smaller than the size asked for: the box is laid out for the one it got.
    const QPixmap icon = IconPixmap(type, *this);
    const QSize iconSize = icon.deviceIndependentSize().toSize();

    const QString message = CutToMaxBytes(text);
    const int widthLimit =
        halfScreenWidth + (icon.isNull() ? kTextWidthBeyondHalfScreen
                                         : kTextWidthBeyondHalfScreenBesideIcon - iconSize.width());
    const QRect measured = fontMetrics().boundingRect(0, 0, widthLimit, 0, kTextFlags, message);

    int textLeft = kTextOrigin;
    int textRight = measured.width() + kTextAreaExtraWidth;
    const int textBottom = measured.height() + kTextAreaExtraHeight;
    int contentBottom = textBottom;
    int width = textRight;
    if (!icon.isNull()) {
        auto* iconArea = new QLabel(this);
        iconArea->setObjectName(QStringLiteral("icon"));
        iconArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        iconArea->setPixmap(icon);
        iconArea->setGeometry(
            QRect(QPoint(kIconOrigin, kIconOrigin), iconSize + QSize(kIconFrame, kIconFrame)));
        textLeft += iconSize.width() + kIconToText;
        textRight += iconSize.width() + kIconToText;
        width = textRight + kRightMargin;
        contentBottom = std::max(contentBottom, iconArea->geometry().bottom() + 1);
    }

    auto* textArea = new QLabel(this);
    textArea->setObjectName(QStringLiteral("text"));
    textArea->setTextFormat(Qt::PlainText);
    textArea->setWordWrap(true);
    textArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textArea->setText(message);
    textArea->setGeometry(textLeft, kTextOrigin, textRight - textLeft, textBottom - kTextOrigin);

    const std::vector<ButtonOfBox> buttons = ButtonsOf(type);
    const int buttonCount = static_cast<int>(buttons.size());
    const int rowWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
    const int rowTop = contentBottom + kRowBelowContent;
    width = std::max({width, rowWidth + kRowSideMargins, WindowTitleWidth(*this)});
    const int rowLeft = (width - rowWidth) / 2;
    const std::size_t defaultIndex = DefaultButtonIndex(type, buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].caption), this);
        button->setGeometry(rowLeft + static_cast<int>(i) * (kButtonWidth + kButtonGap), rowTop, kButtonWidth,
                            kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, answer = buttons[i].answer] {
            m_answer = answer;
            done(answer);
        });
        if (i == defaultIndex) {
            button->setDefault(true);
            button->setFocus();
        }
    }
    setFixedSize(width, std::max(rowTop + kButtonHeight + kRowToBottom, kMinHeight));
}

int ShowXMessageBox(std::string_view text, std::string_view caption, UINT type, QWidget* owner) {
    if (!owner)
        owner = QApplication::activeWindow();
    if (IsErrorHoldingUpTheProgram(type))
        return ShowMessageBox(text, caption, type, owner);
    // The owner may go away while the box is open and take the box with it.
    const QPointer<XMessageBoxDialog> box = new XMessageBoxDialog(text, caption, type, owner);
    Shell().Beep();
    box->exec();
    const int answer = box ? box->Answer() : IDNO;
    delete box.data();
    return answer;
}

} // namespace platform
