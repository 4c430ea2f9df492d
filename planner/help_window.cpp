/*
 * Opens a help text in a window of its own, or brings forward the one already open under that
 * name. The browser is a direct child of the owner's window, which is how a later call finds it by
 * its object name. It deletes itself on closing, so the next call builds a new one.
 */
#include "planner/help_window.h"

#include <QScreen>
#include <QKeyEvent>
#include <QTextBrowser>

#include <algorithm>

namespace {

// Escape closes the help, as it closes a dialog.
class TEscapeCloses : public QObject {
public:
    explicit TEscapeCloses(QWidget& window) : QObject(&window), Window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            // Deletion on close goes through the event loop, so the browser and this filter still
            // exist when the call returns.
            Window_.close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& Window_;
};

// Room for the frame the window manager draws around the window.
const QMargins Frame(8, 32, 8, 8);

void PlaceOnScreen(QWidget& help, const QWidget& owner, QSize preferred)
{
    const QScreen* screen = owner.screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // With 1920 x 1040 available, the text gets at most 1904 x 1000, which leaves the frame its
    // margins.
    const QSize size = preferred.boundedTo(available.marginsRemoved(Frame).size());
    help.resize(size);
    // move() places the corner of the frame, which is larger than the text.
    QRect placed(QPoint(), size.grownBy(Frame));
    placed.moveCenter(owner.window()->geometry().center());
    // The clamp needs a lower bound that is not above the upper one; that holds because the size
    // was limited to the screen before.
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() + 1 - placed.height()));
    help.move(placed.topLeft());
}

} // namespace

QTextBrowser* OpenHelpWindow(QWidget& owner, const QString& name, const QString& title, const QString& html,
                             QSize preferred)
{
    QWidget* window = owner.window();
    if (auto* open = window->findChild<QTextBrowser*>(name, Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(name);
    // Without this flag a widget with a parent is drawn inside that parent.
    browser->setWindowFlag(Qt::Window);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setWindowTitle(title);
    browser->setHtml(html);
    new TEscapeCloses(*browser);
    PlaceOnScreen(*browser, owner, preferred);
    browser->show();
    browser->raise();
    browser->activateWindow();
    return browser;
}
