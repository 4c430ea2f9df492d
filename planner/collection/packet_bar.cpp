/*
 * Lets the user choose the album and enter a packet, and reports the outcome below the field.
 * RecordTyped reads the codes, asks about a short packet and records through the collection;
 * ShowProblem and ClearProblem switch the field between its marked and its normal look. The album
 * list follows the collection's signals, and choosing an entry goes back to the collection.
 */
#include "planner/collection/packet_bar.h"

#include "core/album/step_guards.h"
#include "core/collection/step_pictures.h"
#include "planner/collection/collection_model.h"
#include "core/album/step_text.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalBlocker>

#include <exception>

namespace {

const QString ProblemStyle = QStringLiteral("QLineEdit { border: 2px solid #c00000; }");
const QString ProblemLabelStyle = QStringLiteral("color: #c00000;");

} // namespace

TPacketBar::TPacketBar(TCollectionModel& collection, QWidget* parent) : QWidget(parent), Collection_(collection)
{
    setupUi(this);
    ProblemLabel->setStyleSheet(ProblemLabelStyle);
    ProblemLabel->hide();
    FeedbackLabel->hide();
    // The filter sees the field's key events before the field does, which eventFilter relies on.
    PacketField->installEventFilter(this);
    connect(PacketField, &QLineEdit::returnPressed, this, &TPacketBar::RecordTyped);
    connect(RecordButton, &QPushButton::clicked, this, &TPacketBar::RecordTyped);
    // textEdited comes from the user's typing, not from clear() or setText(), so the mark goes
    // away with the first correction.
    connect(PacketField, &QLineEdit::textEdited, this, &TPacketBar::ClearProblem);
    connect(AlbumCombo, &QComboBox::activated, this, &TPacketBar::AlbumChosen);
    connect(&Collection_, &TCollectionModel::AlbumsChanged, this, &TPacketBar::RefillAlbums);
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, [this] {
        RefillAlbums();
        FeedbackLabel->hide();
        ClearProblem();
    });
    RefillAlbums();
}

bool TPacketBar::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it tries shortcuts, and a line edit
    // accepts it for undo and redo even when empty. Returning true keeps the event from the field,
    // and leaving it ignored lets the window's shortcut run.
    if (watched == PacketField && event->type() == QEvent::ShortcutOverride && PacketField->text().isEmpty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is tested by hand as well, because the standard redo keys differ between
        // platforms and need not include it.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPacketBar::RefillAlbums()
{
    // Clearing and refilling moves the current index several times; blocked signals keep these
    // steps from looking like changes of choice.
    const QSignalBlocker blocker(AlbumCombo);
    AlbumCombo->clear();
    try {
        AlbumCombo->addItems(Collection_.AlbumNames());
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
    }
    // findText gives -1 for a name not in the list, which leaves the box without a selection.
    AlbumCombo->setCurrentIndex(AlbumCombo->findText(Collection_.AlbumName()));
    const bool any = Collection_.HasAlbum();
    PacketField->setEnabled(any);
    RecordButton->setEnabled(any);
}

void TPacketBar::AlbumChosen(int index)
{
    const QString name = AlbumCombo->itemText(index);
    // Picking the album already chosen also triggers the signal; stopping here avoids selecting it
    // anew.
    if (name == Collection_.AlbumName())
        return;
    try {
        Collection_.SelectAlbum(name);
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
    }
}

bool TPacketBar::RecordTyped()
{
    try {
        const TAlbum& album = Collection_.Album();
        const std::string text = PacketField->text().toStdString();
        // Unreadable codes, an empty line and too many pictures for a packet
        // are refused by the core with its message, shown at the field.
        const std::vector<std::int32_t> pictures = StepPictures(album.Layout, text);
        // A short packet is a question, not an error. "No" is the default button, so a hasty Enter
        // records nothing and the typed codes stay for completing.
        if (const auto shortPacket = ShortPacket(album, pictures)) {
            const auto answer = QMessageBox::question(
                this, QStringLiteral("Angebrochene Tüte"),
                QString::fromStdString(ShortPacketText(*shortPacket))
                    + QStringLiteral(". Fehlt eine Nummer? Oder war die Tüte angebrochen? Dann so eintragen."),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                ShowProblem(QString::fromStdString(ShortPacketText(*shortPacket)) + QStringLiteral(" – nichts eingetragen"));
                return false;
            }
        }
        // `album` refers into the collection, which recording changes, so the layout needed to
        // write the codes is copied beforehand.
        const TAlbumLayout layout = album.Layout;
        const TPacketOutcome outcome = Collection_.RecordPacket(pictures);
        ClearProblem();
        // The field is emptied only after RecordPacket has returned; when it throws, the typed
        // text is still there to correct.
        PacketField->clear();
        // Three new pictures and no doubles read "Neu (3): … · Doppelt: keine". The code text is
        // inserted last, so nothing in it can be taken for a placeholder.
        QString line = outcome.New.empty() ? QStringLiteral("Neu: keine")
                                           : QStringLiteral("Neu (%1): %2").arg(outcome.New.size())
                                                 .arg(QString::fromStdString(CodeText(layout, outcome.New)));
        line += outcome.Doubles.empty() ? QStringLiteral(" · Doppelt: keine")
                                        : QStringLiteral(" · Doppelt (%1): %2").arg(outcome.Doubles.size())
                                              .arg(QString::fromStdString(CodeText(layout, outcome.Doubles)));
        FeedbackLabel->setText(line);
        FeedbackLabel->show();
        emit Message(QStringLiteral("Tüte eingetragen"));
        return true;
    } catch (const std::exception& error) {
        ShowProblem(QString::fromUtf8(error.what()));
        return false;
    }
}

void TPacketBar::ForgetLastPacket()
{
    FeedbackLabel->clear();
    FeedbackLabel->hide();
}

// Marks the field but leaves its text alone. The line about the previous packet is hidden so that
// it cannot be read as the outcome of the refused one.
void TPacketBar::ShowProblem(const QString& problem)
{
    PacketField->setStyleSheet(ProblemStyle);
    PacketField->setToolTip(problem);
    ProblemLabel->setText(problem);
    ProblemLabel->show();
    FeedbackLabel->hide();
}

void TPacketBar::ClearProblem()
{
    // An empty style sheet gives the field back its ordinary look.
    PacketField->setStyleSheet({});
    PacketField->setToolTip({});
    ProblemLabel->hide();
}
