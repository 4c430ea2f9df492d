/*
 * Turns clicks, keys and menu choices on the album grid into steps of the collection. Each way in
 * ends in AddAt or GiveAt, which read the picture number from the row through PictureRole and call
 * the collection. The page does not touch the grid after a step: the collection's signals make the
 * grid model and UpdateSummary show the new state. Errors thrown by a step are caught here and
 * sent out as Message, so they do not leave the slot.
 */
#include "planner/collection/album_page.h"

#include "core/album/step_guards.h"
#include "planner/collection/album_grid_model.h"
#include "planner/collection/collection_model.h"
#include "planner/flow_layout.h"
#include "planner/collection/picture_cell_delegate.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <exception>

TAlbumPage::TAlbumPage(TCollectionModel& collection, QWidget* parent)
    : QWidget(parent), Collection_(collection), Model_(new TAlbumGridModel(collection, this))
{
    setupUi(this);
    // The tools wrap onto a second row rather than widen the page.
    WrapRow(ToolsLayout, Qt::AlignLeft);
    ToolsLayout = nullptr;
    Grid->setModel(Model_);
    Grid->setItemDelegate(new TPictureCellDelegate(*Grid));
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With uniform sizes the view would measure one item and use its size for the rest, but this
    // list mixes heading rows with picture cells.
    Grid->setUniformItemSizes(false);
    Grid->setMouseTracking(true);
    // The filter sees the keys before the view does, which has uses of its own for some of them.
    Grid->installEventFilter(this);

    connect(Grid, &QListView::clicked, this, &TAlbumPage::AddAt);
    connect(Grid, &QListView::customContextMenuRequested, this, &TAlbumPage::ShowMenu);
    // The cast needs the combo's entries in the order of TFilter: all, missing, doubles. The clamp
    // turns -1, sent when no entry is chosen, into 0 and so into All.
    connect(FilterCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        Model_->SetFilter(static_cast<TAlbumGridModel::TFilter>(std::clamp(index, 0, 2)));
    });
    connect(FindField, &QLineEdit::returnPressed, this, [this] {
        if (!FindCode(FindField->text()))
            emit Message(QStringLiteral("„%1“ ist nicht im Album").arg(FindField->text()));
    });
    connect(&Collection_, &TCollectionModel::CurrentAlbumChanged, this, &TAlbumPage::UpdateSummary);
    connect(&Collection_, &TCollectionModel::AlbumChanged, this, &TAlbumPage::UpdateSummary);
    UpdateSummary();
}

bool TAlbumPage::FindCode(const QString& code)
{
    if (!Collection_.HasAlbum())
        return false;
    const auto picture = Collection_.Album().Layout.Find(code.trimmed().toStdString());
    if (!picture)
        return false;
    // A picture hidden by the filter has no row. Setting the combo to its first entry calls
    // SetFilter and rebuilds the rows before this line returns, so the row has to be asked for
    // again afterwards.
    if (Model_->RowOf(*picture) < 0)
        FilterCombo->setCurrentIndex(0);
    const QModelIndex index = Model_->index(Model_->RowOf(*picture));
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // With the focus on the grid, the next "+" or "-" acts on the picture just found.
    Grid->setFocus();
    return true;
}

bool TAlbumPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Plus:
            // Without a current cell the index is invalid and AddAt ignores it. Returning true
            // keeps the view from handling the key as well.
            AddAt(Grid->currentIndex());
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
        case Qt::Key_Minus:
            GiveAt(Grid->currentIndex());
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TAlbumPage::AddAt(const QModelIndex& index)
{
    const int picture = index.data(TAlbumGridModel::PictureRole).toInt();
    // Both tests are needed: an invalid index yields 0 from toInt, which would pass as the first
    // picture, while a heading is valid and yields -1.
    if (!index.isValid() || picture < 0)
        return;
    try {
        Collection_.AddPicture(picture);
        emit Message(QStringLiteral("%1: ein Bild dazu").arg(index.data().toString()));
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
    }
}

void TAlbumPage::GiveAt(const QModelIndex& index)
{
    const int picture = index.data(TAlbumGridModel::PictureRole).toInt();
    if (!index.isValid() || picture < 0)
        return;
    try {
        const TAlbum& album = Collection_.Album();
        const auto last = LastCopiesGiven(album, {picture});
        // Nothing is listed while a copy stays behind, so giving one of three copies goes through
        // without a question, and giving the only one asks first.
        if (!last.empty()) {
            // "No" is the default button, so pressing Enter without reading keeps the picture.
            const auto answer = QMessageBox::question(
                this, QStringLiteral("Bild weggeben"),
                QString::fromStdString(LastCopiesText(album.Layout, last))
                    + QStringLiteral(". Trotzdem weggeben? Dann fehlt es im Album."),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        Collection_.GivePicture(picture);
        emit Message(QStringLiteral("%1: ein Bild weggegeben").arg(index.data().toString()));
    } catch (const std::exception& error) {
        emit Message(QString::fromUtf8(error.what()));
    }
}

void TAlbumPage::ShowMenu(const QPoint& at)
{
    const QModelIndex index = Grid->indexAt(at);
    if (!index.isValid() || index.data(TAlbumGridModel::PictureRole).toInt() < 0)
        return;
    QMenu menu(this);
    const QString code = index.data().toString();
    QAction* add = menu.addAction(QStringLiteral("Ein Bild %1 &dazu").arg(code));
    const int copies = index.data(TAlbumGridModel::CopiesRole).toInt();
    // With one copy the entry names the glued picture and ends in dots, since GiveAt will ask;
    // with 3 copies it offers a double. With none the entry is disabled below.
    QAction* give = menu.addAction(copies == 1 ? QStringLiteral("Das eingeklebte Bild %1 &weggeben …").arg(code)
                                               : QStringLiteral("Ein doppeltes Bild %1 &weggeben").arg(code));
    give->setEnabled(copies > 0);
    // The view reports the position in its viewport's coordinates, so the viewport does the
    // mapping. A menu closed without a choice returns null, and neither branch runs.
    QAction* chosen = menu.exec(Grid->viewport()->mapToGlobal(at));
    if (chosen == add)
        AddAt(index);
    else if (chosen == give)
        GiveAt(index);
}

void TAlbumPage::UpdateSummary()
{
    if (!Collection_.HasAlbum()) {
        SummaryLabel->setText(QStringLiteral("Kein Album – über „Album → Neues Album …“ anlegen"));
        return;
    }
    const TAlbum& album = Collection_.Album();
    const auto missing = std::count(album.Copies.begin(), album.Copies.end(), 0);
    std::int64_t spare = 0;
    // The copies 0, 1 and 3 give one missing and two spare: max keeps a missing picture from
    // counting as -1.
    for (const std::int32_t copies : album.Copies)
        spare += std::max(0, copies - 1);
    SummaryLabel->setText(QStringLiteral("%1 Bilder · %2 fehlen · %3 doppelt · %4 Tüten")
                              .arg(album.Copies.size()).arg(missing).arg(spare).arg(album.Packets));
}
