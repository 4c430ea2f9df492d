/*
 * Gives the planner window its help: a German HTML text, a window that shows it, and two ways to
 * open it, the help button and the help key. InstallPlannerHelp connects both to ShowPlannerHelp,
 * which passes the text of PlannerHelpHtml to OpenHelpWindow. An event filter watches the planner
 * and switches the key off while it sits inside another window; the button is not affected. The
 * shortcut and the filter are children of the planner window and go away with it.
 */
#include "planner/planner_help.h"

#include "planner/help_window.h"
#include "planner/planner_window.h"

#include <QEvent>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>

namespace {

// Keeps the planner's F1 switched on exactly while the planner is a window
// of its own, so that it never competes with a surrounding window's F1.
class THelpKeyGuard : public QObject {
public:
    // The watched widget becomes the parent and so owns the guard, which is why the caller need
    // not keep a pointer.
    THelpKeyGuard(QWidget& watched, QShortcut& shortcut) : QObject(&watched), Shortcut_(shortcut)
    {
        watched.installEventFilter(this);
        // The filter only sees later changes, so the state at the start has to be set by hand.
        Shortcut_.setEnabled(watched.isWindow());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Qt sends ParentChange after the move, so isWindow() already tells the new state. The
        // cast holds because the filter is installed on a QWidget only.
        if (event->type() == QEvent::ParentChange)
            Shortcut_.setEnabled(static_cast<QWidget*>(object)->isWindow());
        // False lets the event go on to the widget; the guard only listens.
        return false;
    }

private:
    QShortcut& Shortcut_;
};

} // namespace

QString PlannerHelpHtml()
{
    // The raw string ends at the first closing parenthesis followed by a straight double quote, so
    // the text must not contain that pair. Its line breaks count as plain spaces in HTML.
    return QStringLiteral(R"(<h2>Hilfe zur Planung</h2>
<p>Die Planung sagt dir, wie viele Tüten du für ein volles Album ungefähr kaufen musst und was
das kostet. Jede Änderung einer Eingabe rechnet sofort neu.</p>
<h3>Die Zahlen im Ergebnis</h3>
<p><b>Im Mittel</b>: der Durchschnitt über sehr viele Sammler mit denselben Eingaben.</p>
<p><b>Standardabweichung</b>: wie weit der Bedarf eines einzelnen Sammlers typischerweise vom
Mittel abweicht. Bei manchen geht es schneller, bei anderen dauert es so viel länger.</p>
<p><b>Median</b>: die Hälfte der Sammler ist mit höchstens so vielen Tüten fertig, die andere
Hälfte braucht mehr.</p>
<p><b>Quantil</b>: „90 %: höchstens 1275 Tüten“ heißt: neun von zehn Sammlern sind mit so
vielen Tüten fertig, einer von zehn braucht mehr.</p>
<p><b>± (in Klammern)</b>: nur bei einer Simulation. So ungenau ist die Zahl, weil nur endlich
viele Sammler durchgespielt wurden (ein Standardfehler). Mehr Durchgänge machen es genauer.
Eine exakt gerechnete Zahl hat kein ±.</p>
<h3>Die Eingaben</h3>
<p><b>Sammler, die tauschen</b>: wie viele Sammler zusammen sammeln, du eingeschlossen.
1 heißt: allein. Jeder füllt sein eigenes Album; alle Tüten der Gruppe werden geteilt und
doppelte Bilder untereinander getauscht. Die Zahlen gelten pro Sammler.</p>
<p><b>Durchgänge</b>: wie viele Sammler eine Simulation durchspielt. Sie wird gebraucht, wenn
Freunde tauschen oder es seltene Bilder gibt; sonst wird exakt gerechnet.</p>
<p><b>Startwert</b>: der Anfang der Zufallszahlen der Simulation. Gleicher Startwert und
gleiche Eingaben geben genau dieselben Ergebnisse; ein anderer Startwert zeigt, wie sehr
der Zufall die Zahlen bewegt.</p>
<p><b>Nachbestellen</b>: viele Verlage schicken fehlende Bilder gegen Geld. Ab einer Zahl
fehlender Bilder ist das billiger als weitere Tüten; „am günstigsten“ sucht diesen Halt.</p>
<p>Fährst du mit der Maus über ein Eingabefeld oder seine Beschriftung, erklärt ein
Hinweis das Feld. F1 oder „?“ öffnet diese Hilfe.</p>
)");
}

QWidget* ShowPlannerHelp(QWidget& parent)
{
    QTextBrowser* browser = OpenHelpWindow(parent, QStringLiteral("PlannerHelp"), QStringLiteral("Hilfe – Planung"),
                                           PlannerHelpHtml(), QSize(560, 560));
    // The name assistive tools such as screen readers announce for the text area.
    browser->setAccessibleName(QStringLiteral("Hilfe zur Planung"));
    return browser;
}

void InstallPlannerHelp(TPlannerWindow& window)
{
    // With the window as context object the connection ends when the window is destroyed, so the
    // captured reference is not used afterwards.
    QObject::connect(window.HelpButton, &QPushButton::clicked, &window,
                     [&window] { ShowPlannerHelp(window); });
    // Call this once per window: a second shortcut on the same key would make it ambiguous, and Qt
    // then no longer emits `activated`.
    auto* key = new QShortcut(QKeySequence::HelpContents, &window);
    // Works wherever the focus is inside the window, not just on one widget.
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &window, [&window] { ShowPlannerHelp(window); });
    new THelpKeyGuard(window, *key);
}
