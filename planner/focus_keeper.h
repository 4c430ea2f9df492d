// Keeps the keyboard focus where the user works when a button is pressed
// by its Alt letter.
//
// Qt moves the focus onto a button whose mnemonic is pressed. For a button
// that only acts on what runs ("Abbrechen"), that would pull the user out
// of the field being typed in. `KeepFocusOnMnemonic` remembers the widget
// that had the focus when the Alt letter came and gives the focus back to
// it once the button has done its work (if it is still there and shown).
#pragma once

class QAbstractButton;

void KeepFocusOnMnemonic(QAbstractButton& button);
