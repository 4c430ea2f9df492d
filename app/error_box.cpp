/*
 * Builds a modal error window whose size follows its text. The constructor makes the text
 * displayable, wires the buttons to Choice_ and calls FitText last, which measures the text and
 * fixes the size of its view. The caller runs the dialog and then reads the choice.
 */
#include "app/error_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Of the screen's available area, the most the text may take.
constexpr double ScreenShare = 0.5;

// The Unicode block "Control Pictures" holds one symbol for each of the
// codes 0 to 31 at U+2400 + code, and U+2421 for DEL.
constexpr char16_t ControlPictures = 0x2400;
constexpr char16_t DeletePicture = 0x2421;

QScreen* ScreenFor(const QWidget* parent)
{
    // Without a parent there is no window to take the screen from, so the primary screen counts.
    if (parent != nullptr && parent->screen() != nullptr)
        return parent->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

QString DisplayableText(const QString& text)
{
    QString shown = text;
    // Line breaks are joined first; otherwise the CR of each CR LF would turn into a visible
    // symbol in the loop below.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& ch : shown) {
        const char16_t code = ch.unicode();
        // Code 7, for example, becomes U+2407. DEL lies outside this row and needs its own case.
        if (code < 0x20 && code != u'\n' && code != u'\t')
            ch = QChar(static_cast<char16_t>(ControlPictures + code));
        else if (code == 0x7f)
            ch = QChar(DeletePicture);
    }
    return shown;
}

TErrorBox::TErrorBox(const TErrorDialog& dialog, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(dialog.Title);
    setModal(true);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    Text_ = new QPlainTextEdit(this);
    Text_->setReadOnly(true);
    Text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text_->setFocusPolicy(Qt::TabFocus);
    Text_->setFrameShape(QFrame::NoFrame);
    Text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette textPalette = Text_->palette();
    // The view gets the window's own background, so that it looks like a label although it can
    // scroll.
    textPalette.setColor(QPalette::Base, textPalette.color(QPalette::Window));
    Text_->setPalette(textPalette);
    Text_->setPlainText(DisplayableText(dialog.Text));

    auto* buttons = new QDialogButtonBox(this);
    Ok_ = buttons->addButton(dialog.OkButton, QDialogButtonBox::AcceptRole);
    Abort_ = buttons->addButton(dialog.AbortButton, QDialogButtonBox::RejectRole);
    Ok_->setDefault(true);
    Ok_->setFocus();
    // Both buttons close through accept(), so the dialog's result code does not tell them apart;
    // Choice_ does. Escape and the close button leave Choice_ at its initial Ok.
    connect(Ok_, &QPushButton::clicked, this, [this] {
        Choice_ = TErrorChoice::Ok;
        accept();
    });
    connect(Abort_, &QPushButton::clicked, this, [this] {
        Choice_ = TErrorChoice::Abort;
        accept();
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(Text_, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // The dialog keeps to its layout's size hint, so the size FitText gives the view decides the
    // size of the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs Text_ with its font and content already set.
    FitText();
}

QString TErrorBox::ShownText() const
{
    return Text_->toPlainText();
}

// The text view as wide as the longest line and as high as the text, each
// within its share of the screen; a scroll bar for the rest.
void TErrorBox::FitText()
{
    // The available area leaves out task bars and the like. With 1920 by 1040 available, the text
    // gets at most 960 by 520.
    const QRect screen = ScreenFor(parentWidget())->availableGeometry();
    const int maxWidth = static_cast<int>(screen.width() * ScreenShare);
    const int maxHeight = static_cast<int>(screen.height() * ScreenShare);

    QTextDocument& document = *Text_->document();
    const QFontMetricsF metrics(Text_->font());
    double longestLine = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        longestLine = std::max(longestLine, metrics.horizontalAdvance(block.text()));
    // The document margin counts on both sides; one average character more leaves room so that the
    // longest line does not wrap through rounding.
    const double margins = 2 * document.documentMargin() + metrics.averageCharWidth();
    const int width = std::min(maxWidth, static_cast<int>(std::ceil(longestLine + margins)));

    // How many lines the text takes at that width: lay out a copy.
    QTextDocument copy;
    // A QPlainTextEdit's own document reports its height in lines, not pixels, so a plain
    // QTextDocument with the same font, margin and wrapping is measured instead.
    copy.setDefaultFont(Text_->font());
    copy.setDocumentMargin(document.documentMargin());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    copy.setDefaultTextOption(wrapping);
    copy.setPlainText(document.toPlainText());
    copy.setTextWidth(width);
    const int textHeight = static_cast<int>(std::ceil(copy.size().height()));

    int viewWidth = width;
    if (textHeight > maxHeight) {
        Text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The scroll bar's width is added to the view, not taken from the text, so the lines keep
        // about the width they were measured at.
        viewWidth += Text_->verticalScrollBar()->sizeHint().width();
    } else {
        Text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    Text_->setFixedSize(viewWidth, std::min(textHeight, maxHeight));
}
