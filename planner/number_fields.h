// The planner's number fields show what was read once they are left.
//
// When the user leaves a field (the focus goes elsewhere, or Enter) and
// its text reads as a number, the field shows that number in German form:
// money with thousands points and at least two decimals ("1.000,00"),
// whole numbers with thousands points ("1.000"). A text that does not read
// stays as typed, so its red mark and explanation still apply to what the
// user wrote; a text already in that form is left alone. The field changes
// once control is back in the event loop, never while its window is being
// destroyed.
#pragma once

#include <QString>

class QLineEdit;

enum class TNumberKind { Whole, Money };

// Connects `field` so that it shows its number in German form when left.
void ShowReadNumberWhenLeft(QLineEdit& field, TNumberKind kind);

// The German form of `text` read as `kind`; empty when it does not read.
QString ReadNumberShown(const QString& text, TNumberKind kind);
