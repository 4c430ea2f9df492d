/*
 * Edits an album's name, layout and settings, and judges them again after every change. The
 * constructors fill the fields and then call `Connect`, which wires the signals to `Check` and
 * runs it once. `Check` reads all fields afresh, stores the results in `Layout_` and `Settings_`,
 * marks what is wrong and switches OK accordingly. `FitHeight` follows each check, show and resize
 * so that the wrapped messages have room.
 */
#include "planner/collection/album_dialog.h"

#include "core/planning/german_number.h"
#include "core/store/album_checks.h"
#include "core/text/decimal_text.h"

#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <limits>

namespace {

// The selector also reaches the line edit inside a spin box, so the same style marks the packet
// size.
const QString ProblemStyle = QStringLiteral("QLineEdit { border: 2px solid #c00000; }");
const QString ProblemLabelStyle = QStringLiteral("color: #c00000;");

QString MoneyText(const std::optional<double>& euros)
{
    return euros ? QString::fromStdString(DecimalText(*euros, 2)) : QString();
}

// An empty field is "not given"; otherwise a decimal, or a problem.
bool ReadMoney(const QLineEdit& field, std::optional<double>& value)
{
    const QString text = field.text().trimmed();
    // Clearing first means that a false result leaves no value behind; the return value alone
    // tells "not given" from "not readable".
    value.reset();
    if (text.isEmpty())
        return true;
    value = ReadGermanNumber(text.toStdString());
    return value.has_value();
}

} // namespace

TAlbumDialog::TAlbumDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(QStringLiteral("Neues Album"));
    LayoutField->setText(QStringLiteral("1-980"));
    // Called after the fields are filled, so that setting them does not run `Check` on a
    // half-filled dialog.
    Connect();
}

TAlbumDialog::TAlbumDialog(const TAlbum& album, QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(QStringLiteral("Einstellungen von „%1“").arg(QString::fromStdString(album.Name)));
    NameField->setText(QString::fromStdString(album.Name));
    // The name of an existing album is fixed here, but `Name()` still reads it from the disabled
    // field, so the check for an empty name passes.
    NameField->setEnabled(false);
    LayoutField->setText(QString::fromStdString(album.Layout.Text()));
    const TAlbumSettings& s = album.Settings;
    PacketField->setValue(s.PacketSize);
    PacketPriceField->setText(MoneyText(s.PacketPrice));
    OrderPriceField->setText(MoneyText(s.OrderPrice));
    OrderFeeField->setText(MoneyText(s.OrderFee));
    OrderCapField->setText(s.OrderCap ? QString::number(*s.OrderCap) : QString());
    BudgetField->setText(MoneyText(s.Budget));
    Connect();
}

void TAlbumDialog::Connect()
{
    // Room for a preview of a few sections on one line.
    LayoutField->setMinimumWidth(LayoutField->fontMetrics().averageCharWidth() * 36);
    LayoutProblem->setStyleSheet(ProblemLabelStyle);
    SettingsProblem->setStyleSheet(ProblemLabelStyle);
    for (QLineEdit* field : {NameField, LayoutField, PacketPriceField, OrderPriceField, OrderFeeField,
                             OrderCapField, BudgetField})
        connect(field, &QLineEdit::textChanged, this, &TAlbumDialog::Check);
    connect(PacketField, &QSpinBox::valueChanged, this, &TAlbumDialog::Check);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Gives the preview, the results and the OK button their first state; otherwise they would
    // wait for the first edit.
    Check();
}

QString TAlbumDialog::Name() const
{
    // Trimmed, so a name of blanks only counts as empty in `Check`.
    return NameField->text().trimmed();
}

void TAlbumDialog::Check()
{
    bool ok = !Name().isEmpty();
    // Cleared before parsing, so that a text that cannot be read leaves `Layout()` empty and not
    // at the previous layout.
    Layout_.reset();
    try {
        Layout_ = TAlbumLayout::Parse(LayoutField->text().toStdString());
        QStringList sections;
        for (const TLayoutSection& section : Layout_->Sections()) {
            QString name = QString::fromStdString(Layout_->Code(section.Start));
            // `Start` is an index in the whole album, so the last picture is at `Start + Count() -
            // 1`; a section of one picture shows a single code, not a range.
            if (section.Count() > 1)
                name += QStringLiteral("–") + QString::fromStdString(Layout_->Code(section.Start + section.Count() - 1));
            if (section.Factor != 1)
                name += QStringLiteral(" (×%1)").arg(QString::fromStdString(DecimalText(section.Factor, 2)));
            if (!section.Name.empty())
                name += QLatin1Char(' ') + QString::fromStdString(section.Name);
            sections << name;
        }
        const std::int32_t pictures = Layout_->PictureCount();
        // The section texts go in last, so a "%1" in a section's name is not taken for a
        // placeholder. At most 12 sections are listed, but the number shown counts all of them.
        PreviewLabel->setText(QStringLiteral("%1 %2 in %3 %4: %5")
                                  .arg(pictures)
                                  .arg(pictures == 1 ? QStringLiteral("Bild") : QStringLiteral("Bilder"))
                                  .arg(sections.size())
                                  .arg(sections.size() == 1 ? QStringLiteral("Abschnitt") : QStringLiteral("Abschnitten"))
                                  .arg(sections.mid(0, 12).join(QStringLiteral(", "))
                                       + (sections.size() > 12 ? QStringLiteral(", …") : QString())));
        LayoutField->setStyleSheet({});
        LayoutProblem->hide();
    } catch (const std::exception& error) {
        LayoutField->setStyleSheet(ProblemStyle);
        LayoutProblem->setText(QString::fromUtf8(error.what()));
        LayoutProblem->show();
        PreviewLabel->clear();
        ok = false;
    }

    // The fields are read here; whether the settings they give are allowed
    // is the store's rule, with its message.
    QStringList problems;
    TAlbumSettings settings;
    settings.PacketSize = PacketField->value();
    // Each row points into `settings`, so the loop below fills the structure directly; `settings`
    // must outlive the table.
    const struct {
        QLineEdit* Field;
        std::optional<double>* Value;
        QString Name;
    } money[] = {{PacketPriceField, &settings.PacketPrice, QStringLiteral("Preis einer Tüte")},
                 {OrderPriceField, &settings.OrderPrice, QStringLiteral("Preis je Bild")},
                 {OrderFeeField, &settings.OrderFee, QStringLiteral("Versand")},
                 {BudgetField, &settings.Budget, QStringLiteral("Budget")}};
    for (const auto& m : money) {
        const bool good = ReadMoney(*m.Field, *m.Value);
        m.Field->setStyleSheet(good ? QString() : ProblemStyle);
        if (!good)
            problems << QStringLiteral("%1: bitte einen Betrag wie 0,90 eingeben").arg(m.Name);
    }
    const QString cap = OrderCapField->text().trimmed();
    bool capGood = true;
    // An empty field leaves the cap unset. Only the number's form is judged here: "-1" converts
    // and goes on to the settings check.
    if (!cap.isEmpty()) {
        const int value = cap.toInt(&capGood);
        if (capGood)
            settings.OrderCap = value;
    }
    OrderCapField->setStyleSheet(capGood ? QString() : ProblemStyle);
    if (!capGood)
        problems << QStringLiteral("Höchstens nachbestellbar: eine ganze Zahl ab 0 oder leer");
    // The packet size has no reading step that resets its style, so an earlier mark is removed
    // here.
    PacketField->setStyleSheet({});
    // The rules are applied only once all fields could be read, because an unreadable amount is
    // unset in `settings` and would be judged as not given.
    if (problems.isEmpty()) {
        // Without a readable layout the picture count is unknown and the largest number takes its
        // place; OK stays disabled through `ok` in that case.
        const std::int32_t pictures = Layout_ ? Layout_->PictureCount() : std::numeric_limits<std::int32_t>::max();
        // The `::` is needed because the form has a label with the same name, which would hide the
        // function.
        if (const auto problem = ::SettingsProblem(settings, pictures)) {
            // The problem's field value is used as an index, so this order must match the order of
            // that enumeration; a new field there needs its entry here.
            QWidget* const fields[] = {PacketField, PacketPriceField, OrderPriceField, OrderFeeField, OrderCapField,
                                       BudgetField};
            fields[static_cast<int>(problem->Field)]->setStyleSheet(ProblemStyle);
            problems << QString::fromStdString(problem->Message);
        }
    }
    SettingsProblem->setText(problems.join(QLatin1Char('\n')));
    SettingsProblem->setVisible(!problems.isEmpty());
    // Stored even when there are problems, so the settings are usable only while OK is enabled.
    Settings_ = settings;
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(ok && problems.isEmpty());
    FitHeight();
}

void TAlbumDialog::FitHeight()
{
    // A window's layout does not grow the window for wrapped text that
    // needs more lines than before; without this the preview and the
    // reasons would be cut off at the bottom.
    QLayout* grid = layout();
    // The first `Check` runs in the constructor, before the dialog is visible; `showEvent` makes
    // up for the fit skipped here.
    if (grid == nullptr || !isVisible())
        return;
    // Brings the layout up to date with the texts just set, so that the height below is not
    // computed from the old ones.
    grid->activate();
    const int needed = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width()) : grid->totalMinimumSize().height();
    // Only growing keeps a height the user has chosen, and it ends the cycle with `resizeEvent`:
    // the fit after this resize finds enough room and does nothing.
    if (needed > height())
        resize(width(), needed);
}

void TAlbumDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Narrower means more lines: grow once this resize is done.
    QTimer::singleShot(0, this, &TAlbumDialog::FitHeight);
}

void TAlbumDialog::showEvent(QShowEvent* event)
{
    // The dialog already counts as visible here, so `FitHeight` no longer returns early.
    QDialog::showEvent(event);
    FitHeight();
}
