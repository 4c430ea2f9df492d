/*
 * Matches a friend's pasted lists with the current album, proposes a swap, writes the reply and
 * enters the swap. Compare rebuilds Proposal_ whenever the text or the album changes, and the
 * buttons follow it; AskAndApply checks whether this list was entered before, asks, and leaves the
 * entry to Apply. The text in FriendText is the second shared state: the swap's origin is worked
 * out from it anew each time, so lookup and entry must see the same text.
 */
#include "planner/collection/friend_swap_page.h"

#include "core/album/album_state.h"
#include "core/files/file_system.h"
#include "core/text/utf8.h"
#include "planner/collection/collection_model.h"
#include "planner/flow_layout.h"
#include "core/album/step_text.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include <exception>
#include <optional>

namespace {

// No pictures give "name: keine"; three give "name (3): " and their codes. The name is filled in
// first, so it must hold no place marker such as %2, which the next arg would replace.
QString CountedCodes(const QString& name, const TAlbumLayout& layout, const std::vector<std::int32_t>& pictures)
{
    if (pictures.empty())
        return name + QStringLiteral(": keine");
    return QStringLiteral("%1 (%2): %3").arg(name).arg(pictures.size()).arg(QString::fromStdString(CodeText(layout, pictures, 40)));
}

// "17.12.2026 19:04" from a step's UTC time.
QString LocalTime(const std::string& utc)
{
    // Text that is not an ISO date comes back unchanged. Qt shifts only a time marked as UTC:
    // 2026-12-17T18:04:00Z reads 19:04 where the clock is one hour ahead.
    const QDateTime time = QDateTime::fromString(QString::fromStdString(utc), Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString::fromStdString(utc);
}

} // namespace

TFriendSwapPage::TFriendSwapPage(TCollectionModel& collection, QWidget* parent)
    : QWidget(parent), Collection_(collection)
{
    setupUi(this);
    // The buttons wrap onto further rows rather than widen the page.
    WrapRow(ButtonsLayout, Qt::AlignRight);
    ButtonsLayout = nullptr;
    ApplyButton->setEnabled(false);
    CopyReplyButton->setEnabled(false);
    connect(FriendText, &QPlainTextEdit::textChanged, this, &TFriendSwapPage::Compare);
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, &TFriendSwapPage::Compare);
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, &TFriendSwapPage::Compare);
    connect(CopyReplyButton, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(ReplyText->toPlainText());
        emit Message(QStringLiteral("Antwort in die Zwischenablage kopiert"));
    });
    connect(ApplyButton, &QPushButton::clicked, this, &TFriendSwapPage::AskAndApply);
    connect(LoadButton, &QPushButton::clicked, this, &TFriendSwapPage::Load);
}

void TFriendSwapPage::Compare()
{
    // Cleared first, so that without an album, with blank text or when the lists cannot be read no
    // older proposal stays open to Apply.
    Proposal_.reset();
    ReplyText->clear();
    const QString pasted = FriendText->toPlainText();
    if (!Collection_.HasAlbum() || pasted.trimmed().isEmpty()) {
        ProposalLabel->setText(Collection_.HasAlbum() ? QStringLiteral("Die Listen der anderen Seite hier einfügen.")
                                                      : QStringLiteral("Kein Album gewählt."));
    } else {
        try {
            const TAlbum& album = Collection_.Album();
            const TPastedLists lists = ReadPastedLists(album.Layout, pasted.toStdString());
            // Both sides are given as missing first, then doubles; the own side comes before the
            // friend's.
            Proposal_ = ProposeSwap(album.Layout, {MissingPictures(album), DoublePictures(album)},
                                    {lists.Missing, lists.Doubles});
            QStringList lines;
            lines << CountedCodes(QStringLiteral("Du kannst bekommen"), album.Layout, Proposal_->CanGet)
                  << CountedCodes(QStringLiteral("Du kannst abgeben"), album.Layout, Proposal_->CanGive)
                  << QStringLiteral("Vorschlag: %1 gegen %2").arg(Proposal_->Get.size()).arg(Proposal_->Give.size());
            for (const TNotRead& piece : lists.NotRead)
                lines << QStringLiteral("Nicht gelesen, Zeile %1: %2").arg(piece.Line)
                             .arg(QString::fromStdString(piece.Text));
            for (const TReadNote& note : lists.Notes)
                lines << QStringLiteral("Hinweis, Zeile %1: %2").arg(note.Line)
                             .arg(QString::fromStdString(note.Text));
            ProposalLabel->setText(lines.join(QLatin1Char('\n')));
            ReplyText->setPlainText(QString::fromStdString(WriteSwapReply(album.Layout, *Proposal_)));
        } catch (const std::exception& error) {
            ProposalLabel->setText(QString::fromUtf8(error.what()));
        }
    }
    // A one-sided proposal, say 2 to get and none to give, can still be entered. An empty one
    // cannot, but its reply can be copied.
    const bool any = Proposal_ && !(Proposal_->Get.empty() && Proposal_->Give.empty());
    ApplyButton->setEnabled(any);
    CopyReplyButton->setEnabled(Proposal_.has_value());
}

bool TFriendSwapPage::Apply(bool again)
{
    if (!Proposal_)
        return false;
    try {
        // A copy is needed: should ApplySwap signal AlbumChanged, Compare runs within the call and
        // resets Proposal_, while the lists are still in use and the message below needs their
        // sizes.
        const TSwapProposal proposal = *Proposal_;
        Collection_.ApplySwap(proposal.Get, proposal.Give, FriendListOrigin(FriendText->toPlainText().toStdString()),
                              again);
        emit Message(QStringLiteral("Tausch eingetragen: %1 bekommen, %2 gegeben")
                         .arg(proposal.Get.size()).arg(proposal.Give.size()));
        return true;
    } catch (const std::exception& error) {
        QMessageBox::warning(this, QStringLiteral("Tausch"), QString::fromUtf8(error.what()));
        return false;
    }
}

void TFriendSwapPage::AskAndApply()
{
    if (!Proposal_ || !Collection_.HasAlbum())
        return;
    const QString swap = QStringLiteral("%1 Bilder bekommen, %2 gegeben").arg(Proposal_->Get.size())
                             .arg(Proposal_->Give.size());
    std::optional<TStep> earlier;
    try {
        // The origin is built exactly as in Apply, so an earlier swap from the same text in this
        // album is found; an empty result means there is none. If the lookup throws, nothing is
        // entered.
        earlier = Collection_.Store().SwapFromList(Collection_.Album().Name,
                                                   FriendListOrigin(FriendText->toPlainText().toStdString()));
    } catch (const std::exception& error) {
        QMessageBox::warning(this, QStringLiteral("Tausch"), QString::fromUtf8(error.what()));
        return;
    }
    if (!earlier) {
        if (QMessageBox::question(this, QStringLiteral("Tausch eintragen"),
                                  QStringLiteral("Den Tausch eintragen: %1?").arg(swap))
            == QMessageBox::Yes)
            Apply();
        return;
    }
    // No is the default, so pressing Enter does not enter the list twice; only Yes passes again as
    // true, which tells ApplySwap that the repetition is meant.
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Liste schon eingetragen"),
        QStringLiteral("Ein Tausch nach genau dieser Liste ist schon eingetragen (Schritt %1 vom %2).\n"
                       "Fand wirklich ein zweiter Tausch mit ihr statt? Dann noch einmal eintragen: %3.")
            .arg(earlier->Id).arg(LocalTime(earlier->Time)).arg(swap),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        Apply(true);
}

void TFriendSwapPage::Load()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Listen laden"), QString(),
                                                      QStringLiteral("Texte (*.txt);;Alle Dateien (*)"));
    if (path.isEmpty())
        return;
    const TFileRead read = ReadWholeFile(path.toStdString());
    // A failed read leaves the text already in the field, and its proposal, as they are.
    if (read.Fault != TReadFault::None) {
        QMessageBox::warning(this, QStringLiteral("Tausch"),
                             QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(path));
        return;
    }
    // The bytes become UTF-8 first, as fromStdString expects it. Setting the text replaces the
    // field's content and sets off Compare.
    FriendText->setPlainText(QString::fromStdString(TextFileAsUtf8(read.Bytes)));
}
