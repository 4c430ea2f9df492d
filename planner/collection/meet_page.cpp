/*
 * Gathers the participants of a swap meet, has the swaps arranged on a worker thread and records
 * them in the albums that took part. Guests_ holds everyone beside the current album, in table
 * order, and that order carries through Input_ to the album names given to RecordSwapMeet. Compute
 * reloads the albums and starts the worker, Show takes its answer on the widget's thread, and
 * Apply records it. Changing the participants, the mode or an album goes through Restart, which
 * drops the arrangement held.
 */
#include "planner/collection/meet_page.h"

#include "core/album/meet_participant.h"
#include "core/files/file_system.h"
#include "core/swapmeet/meet_lists.h"
#include "core/swapmeet/swap_meet_text.h"
#include "planner/collection/collection_model.h"
#include "planner/flow_layout.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// Adds up spare copies rather than different pictures: doubles with counts 2, 1 and 3 give 6,
// where the size of the list would be 3.
std::int64_t Spare(const std::vector<TPictureCount>& doubles)
{
    std::int64_t spare = 0;
    for (const TPictureCount& d : doubles)
        spare += d.Count;
    return spare;
}

} // namespace

TMeetPage::TMeetPage(TCollectionModel& collection, QWidget* parent) : QWidget(parent), Collection_(collection)
{
    setupUi(this);
    // The buttons wrap onto further rows rather than widen the page.
    WrapRow(AddLayout, Qt::AlignLeft);
    AddLayout = nullptr;
    ParticipantsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ApplyButton->setEnabled(false);
    connect(AddAlbumButton, &QPushButton::clicked, this, &TMeetPage::AskAlbum);
    connect(AddPastedButton, &QPushButton::clicked, this, &TMeetPage::AskPasted);
    connect(AddFileButton, &QPushButton::clicked, this, &TMeetPage::AskFile);
    connect(RemoveButton, &QPushButton::clicked, this, [this] {
        const int row = ParticipantsTable->currentRow();
        // Row 0 is the current album and cannot be removed, so row 3 stands for guest index 2.
        // currentRow() is -1 when no row is current, which this check also turns away.
        if (row >= 1 && row <= static_cast<int>(Guests_.size())) {
            Guests_.erase(Guests_.begin() + (row - 1));
            Restart();
        }
    });
    // An arrangement holds for one mode only, so switching between fair and family discards it.
    connect(ModeCombo, &QComboBox::currentIndexChanged, this, &TMeetPage::Restart);
    connect(ComputeButton, &QPushButton::clicked, this, &TMeetPage::Compute);
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        const auto answer = QMessageBox::question(this, QStringLiteral("Tauschtreffen eintragen"),
                                                  QStringLiteral("Die Tausche in die Alben der Sammlung eintragen?"));
        if (answer == QMessageBox::Yes)
            Apply();
    });
    connect(&Watcher_, &QFutureWatcher<TAnswer>::finished, this, &TMeetPage::Show);
    // The guests were checked or read against the pictures of the previous album, so they cannot
    // stay when another is chosen.
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, [this] {
        Guests_.clear();
        Restart();
    });
    // A change inside the album leaves its pictures' codes to the guests as before: they stay, and
    // only the arrangement is dropped.
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, &TMeetPage::Restart);
    RefillTable();
}

// Takes back the result, its text and the permission to record in one go, then shows the
// participants as they are now. It does not start a new computation; that waits for the button.
void TMeetPage::Restart()
{
    Result_.reset();
    ApplyButton->setEnabled(false);
    ResultText->clear();
    RefillTable();
}

void TMeetPage::RefillTable()
{
    std::vector<std::tuple<QString, QString, std::size_t, std::int64_t>> rows;
    if (Collection_.HasAlbum()) {
        // The current album has to come first: removing a guest subtracts one from the row, and
        // Compute puts the participants in the same order.
        const TSwapMeetParticipant me = MeetParticipant(Collection_.Album());
        rows.emplace_back(QString::fromStdString(me.Name), QStringLiteral("dein Album"), me.Missing.size(),
                          Spare(me.Doubles));
    }
    for (const TGuest& guest : Guests_) {
        rows.emplace_back(QString::fromStdString(guest.Participant.Name),
                          guest.Album.isEmpty() ? QStringLiteral("Listen") : QStringLiteral("Album der Sammlung"),
                          guest.Participant.Missing.size(), Spare(guest.Participant.Doubles));
    }
    ParticipantsTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& [name, source, missing, spare] = rows[static_cast<std::size_t>(r)];
        const QString cells[] = {name, source, QString::number(missing), QString::number(spare)};
        // The table owns the items and deletes the one replaced, so refilling leaks nothing. The
        // cells must follow the column order: name, source, missing, spare.
        for (int c = 0; c < 4; ++c)
            ParticipantsTable->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

bool TMeetPage::AddAlbum(const QString& album)
{
    // Refusals raised here and failures of Load end in the same handler, so the caller gets false
    // and the reason goes out as a message. Guests_ is changed only after the checks have passed.
    try {
        const TAlbum other = Collection_.Store().Load(album.toStdString());
        // HasAlbum is tested first because the comparison needs a current album. Equal pictures
        // are required since a swap moves a picture by its place in a layout both sides share.
        if (!Collection_.HasAlbum() || !other.Layout.SamePictures(Collection_.Album().Layout))
            throw EStoreRefused("Das Album „" + other.Name + "“ hat andere Bilder als das gewählte");
        if (other.Name == Collection_.Album().Name)
            throw EStoreRefused("Das gewählte Album ist schon dabei");
        // Keeping the album's name beside the participant lets Compute and Apply load it afresh.
        Guests_.push_back({MeetParticipant(other), album});
        Restart();
        return true;
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
        return false;
    }
}

bool TMeetPage::AddPasted(const QString& name, const QString& text)
{
    try {
        if (!Collection_.HasAlbum())
            throw EStoreRefused("Kein Album gewählt");
        const TAlbum& album = Collection_.Album();
        TSwapMeetParticipant p = ListParticipant(album.Layout, name.trimmed().toStdString(), text.toStdString());
        // A guest with lists buys packets like the album's own.
        p.PacketSize = MeetParticipant(album).PacketSize;
        // The empty album name marks a guest known only from lists: Compute does not reload it,
        // and Apply passes the empty name on in its place.
        Guests_.push_back({std::move(p), QString()});
        Restart();
        return true;
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
        return false;
    }
}

void TMeetPage::AskAlbum()
{
    QStringList names;
    try {
        names = Collection_.AlbumNames();
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
        return;
    }
    // The current album already takes part as the first participant, so it is not offered again.
    names.removeAll(Collection_.AlbumName());
    if (names.isEmpty()) {
        emit Message(QStringLiteral("Die Sammlung hat kein weiteres Album"));
        return;
    }
    bool ok = false;
    const QString album = QInputDialog::getItem(this, QStringLiteral("Album hinzufügen"), QStringLiteral("&Album:"),
                                                names, 0, false, &ok);
    if (ok)
        AddAlbum(album);
}

void TMeetPage::AskPasted()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Listen einfügen"),
                                               QStringLiteral("&Name des Sammlers:"), QLineEdit::Normal, {}, &ok);
    // Cancelling and a name of blanks only both end here, before the lists are asked for.
    if (!ok || name.trimmed().isEmpty())
        return;
    const QString text = QInputDialog::getMultiLineText(this, QStringLiteral("Listen von %1").arg(name),
                                                        QStringLiteral("&Fehlliste und Doppelte:"), {}, &ok);
    if (ok)
        AddPasted(name, text);
}

void TMeetPage::AskFile()
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, QStringLiteral("Listen laden"), QString(),
                                                            QStringLiteral("Texte (*.txt);;Alle Dateien (*)"));
    // Files are handled one by one: one that cannot be read, or whose lists are refused, gives a
    // message and the others are still added.
    for (const QString& path : paths) {
        const TFileRead read = ReadWholeFile(path.toStdString());
        if (read.Fault != TReadFault::None) {
            emit Message(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden").arg(path));
            continue;
        }
        // The file name without its last suffix becomes the collector's name, so "anna.liste.txt"
        // gives "anna.liste". The content is taken as UTF-8.
        AddPasted(QFileInfo(path).completeBaseName(),
                  QString::fromUtf8(read.Bytes.data(), static_cast<qsizetype>(read.Bytes.size())));
    }
}

void TMeetPage::Compute()
{
    // One arrangement runs at a time, as there is a single watcher and a single Input_ for it; a
    // call in between does nothing.
    if (Watcher_.isRunning() || !Collection_.HasAlbum())
        return;
    // Albums of the database are arranged as they are now, not as they were
    // when added: another program may have changed them meanwhile.
    TSwapMeetParticipant me;
    try {
        me = MeetParticipant(Collection_.Store().Load(Collection_.AlbumName().toStdString()));
        for (TGuest& guest : Guests_) {
            if (!guest.Album.isEmpty())
                guest.Participant = MeetParticipant(Collection_.Store().Load(guest.Album.toStdString()));
        }
    } catch (const std::exception& error) {
        ResultText->setPlainText(QString::fromUtf8(error.what()));
        return;
    }
    // Reloading may have changed the counts, so the table is written again to match what is being
    // arranged.
    RefillTable();
    TSwapMeetInput input{Collection_.Album().Layout, {}, {}};
    // The choice goes by position: the second entry of the combo box is family, anything else
    // fair. Reordering the entries means changing this test.
    input.Mode = ModeCombo->currentIndex() == 1 ? TSwapMeetMode::Family : TSwapMeetMode::Fair;
    input.Participants.push_back(std::move(me));
    for (const TGuest& guest : Guests_)
        input.Participants.push_back(guest.Participant);
    // Show and Apply need the very input the result was made from. The worker gets its own copy
    // through the capture and so shares no data with the page.
    Input_ = input;
    ComputeButton->setEnabled(false);
    ResultText->setPlainText(QStringLiteral("Wird berechnet …"));
    // A failure comes back as text inside TAnswer instead of as an exception crossing threads, so
    // Show can read the result without a handler of its own.
    Watcher_.setFuture(QtConcurrent::run([input]() -> TAnswer {
        try {
            return {ArrangeSwapMeet(input), {}};
        } catch (const std::exception& error) {
            return {std::nullopt, QString::fromUtf8(error.what())};
        }
    }));
}

void TMeetPage::Show()
{
    ComputeButton->setEnabled(true);
    const TAnswer answer = Watcher_.result();
    Result_ = answer.Result;
    if (Result_ && Input_)
        ResultText->setPlainText(QString::fromStdString(WriteSwapMeetText(*Input_, *Result_)));
    else
        ResultText->setPlainText(answer.Error);
    // An arrangement in which nothing changes hands has nothing to record, so the button stays off
    // for it.
    ApplyButton->setEnabled(Result_ && Result_->Moved > 0);
    emit AnswerShown();
}

bool TMeetPage::Apply()
{
    if (!Result_ || !Input_)
        return false;
    try {
        // The names run parallel to the participants of Input_: current album first, then the
        // guests, with an empty name for pasted lists. A current album A, a pasted guest and an
        // album B give "A", "", "B".
        std::vector<std::string> albums{Collection_.AlbumName().toStdString()};
        for (const TGuest& guest : Guests_)
            albums.push_back(guest.Album.toStdString());
        const auto applied = Collection_.RecordSwapMeet(*Input_, *Result_, albums).size();
        // Recording changed what these albums hold, so they are loaded again before the table
        // shows their missing and spare pictures. Guests with lists keep the numbers they came
        // with.
        for (TGuest& guest : Guests_) {
            if (!guest.Album.isEmpty())
                guest.Participant = MeetParticipant(Collection_.Store().Load(guest.Album.toStdString()));
        }
        RefillTable();
        emit Message(QStringLiteral("Tauschtreffen in %1 Alben eingetragen").arg(applied));
        return true;
    } catch (const std::exception& error) {
        // Nothing was recorded; the arrangement no longer fits the albums.
        Restart();
        QMessageBox::warning(this, QStringLiteral("Tauschtreffen"), QString::fromUtf8(error.what()));
        return false;
    }
}
