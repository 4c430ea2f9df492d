/*
 * Shows the current album's missing and doubles lists as text and puts either on the clipboard.
 * Signals from the collection only mark the texts as stale; Refresh rewrites them, at once while
 * the page is visible, otherwise when it is next shown.
 */
#include "planner/collection/lists_page.h"

#include "core/album/album_state.h"
#include "planner/collection/collection_model.h"

#include <QClipboard>
#include <QGuiApplication>

TListsPage::TListsPage(TCollectionModel& collection, QWidget* parent) : QWidget(parent), Collection_(collection)
{
    setupUi(this);
    const auto stale = [this] {
        Stale_ = true;
        if (isVisible())
            Refresh();
    };
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, stale);
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, stale);
    connect(CopyMissingButton, &QPushButton::clicked, this,
            [this] { Copy(*MissingText, QStringLiteral("Fehlliste")); });
    connect(CopyDoublesButton, &QPushButton::clicked, this,
            [this] { Copy(*DoublesText, QStringLiteral("Liste der Doppelten")); });
}

void TListsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void TListsPage::Refresh()
{
    // With nothing changed the texts stay as they are, so callers may call this freely.
    if (!Stale_)
        return;
    Stale_ = false;
    if (!Collection_.HasAlbum()) {
        MissingText->clear();
        DoublesText->clear();
        return;
    }
    const TAlbum& album = Collection_.Album();
    MissingText->setPlainText(QString::fromStdString(WriteMissingList(album.Layout, MissingPictures(album))));
    DoublesText->setPlainText(QString::fromStdString(WriteDoublesList(album.Layout, DoublePictures(album))));
}

void TListsPage::Copy(const QPlainTextEdit& text, const QString& what)
{
    // Refreshing first keeps an outdated list off the clipboard; `text` refers to the edit box
    // itself, so the new content is read.
    Refresh();
    QGuiApplication::clipboard()->setText(text.toPlainText());
    emit Message(QStringLiteral("%1 in die Zwischenablage kopiert").arg(what));
}
