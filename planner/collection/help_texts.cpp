/*
 * Holds the window's help and about texts as fixed German HTML. Both functions just return a
 * string literal: they keep no state and depend on no album, so they can be called at any time.
 */
#include "planner/collection/help_texts.h"

QString HelpHtml()
{
    // The raw literal ends at the first closing bracket followed by a straight double quote, so
    // the text must not contain that pair; its own quotation marks are typographic ones. Line
    // breaks inside a paragraph count as spaces in HTML. Several sentences describe behaviour
    // coded elsewhere: the red mark in TPacketBar, the pale, green and orange boxes and the "+2"
    // (three copies held) in TPictureCellDelegate. A change there has to be repeated here.
    return QStringLiteral(R"(<h2>Sammelbilder – Planer</h2>
<p>Hier führst du deine Alben: welche Bilder du hast, welche fehlen, welche doppelt sind –
und was noch auf dich zukommt.</p>
<h3>Eine Tüte eintragen</h3>
<p>Oben steht immer die Zeile <b>Tüte</b> (Strg+L). Tippe die Nummern der Bilder, z. B.
<code>12 45 230 7 88 301 5</code> oder <code>MEX1 fwc12</code>, und drücke Enter. Darunter steht,
was neu war und was doppelt. Ein Tippfehler wird rot markiert, dann wird nichts eingetragen.
Strg+Z nimmt den letzten Schritt zurück, Strg+Y holt ihn wieder.</p>
<h3>Das Album</h3>
<p>Jedes Bild ist ein Kästchen: blass = fehlt, grün = eingeklebt, orange = doppelt (mit
„+2“ für zwei übrige). Ein Klick trägt ein Bild dazu ein, Entf gibt eines weg.</p>
<p>Die Aufteilung eines neuen Albums nennt seine Abschnitte: <code>00, FWC 1-29, MEX 1-20</code>,
<code>x0.5</code> nach einem Bereich heißt halb so oft. Ein Abschnitt darf einen Namen tragen
(<code>GER 1-20 Deutschland 🇩🇪</code>); dann lesen sich <code>Deutschland 15</code> und
<code>🇩🇪 15</code> als GER 15. Die Checkliste eines Albums, ein Abschnitt je Zeile
(<code>001-006 Rusija</code>), lässt sich so, wie sie ist, ins Feld einfügen.</p>
<h3>Tauschen</h3>
<p><b>Tausch mit Freund</b>: füge die Listen deines Freundes ein, und du siehst, wer wem was geben
kann, und bekommst eine fertige Antwort zum Kopieren. <b>Tauschtreffen</b>: mehrere Sammler auf
einmal. Beim <b>Ringtausch</b> gibt nicht jeder direkt dem, von dem er bekommt: Anna gibt Ben ein
Bild, Ben gibt Cem eines und Cem gibt Anna eines – so klappen Tausche, die zu zweit nicht gehen.
Fair heißt: jeder gibt so viele, wie er bekommt. Familie heißt: alle Doppelten kommen auf einen
Stapel und werden möglichst gleichmäßig verteilt.</p>
<h3>Prognose</h3>
<p><b>Im Mittel</b>: so viele Tüten brauchst du ungefähr, wenn man viele Sammler betrachtet.
Die <b>Standardabweichung</b> sagt, wie weit es typischerweise davon abweicht – bei manchen
geht es schneller, bei anderen dauert es länger. Ein <b>Quantil</b> wie „mit 90 % reichen
1275 Tüten“ heißt: neun von zehn Sammlern sind mit so vielen Tüten fertig. Das blaue Band zeigt,
wo 90 % der Sammler nach so vielen Tüten stehen; die dunkle Linie ist dein eigener Weg.</p>
<h3>Seltenheit</h3>
<p>Aus deinen Tüten wird geprüft, ob ein Abschnitt seltener kommt als der Rest. Faktor 0,5
heißt: halb so oft. Der Strich zeigt, wie sicher die Schätzung ist – je mehr Tüten, desto kürzer.</p>
)");
}

QString AboutHtml()
{
    // The last paragraph makes a promise about the whole program, one local file and nothing sent,
    // so a feature that breaks it must change this text too.
    return QStringLiteral(R"(<h3>Sammelbilder – Planer</h3>
<p>Wie viele Tüten noch, bis das Album voll ist? Deine Alben, Tüten, Tausche und Prognosen in
einem Fenster.</p>
<p>Die Sammlung liegt in einer Datei auf deinem Rechner (SQLite); nichts wird verschickt.</p>)");
}
