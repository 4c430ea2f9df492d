// TListsPage: the current album's missing list and doubles list as
// collectors send them ("Fehlen (87): …", "Doppelte (45): …"), each with a
// button that puts it on the clipboard for a messenger. The texts are
// written anew when the page is shown after a change, not at every step.
#pragma once

#include "ui_lists_page.h"

#include <QWidget>

class TCollectionModel;

class TListsPage : public QWidget, public Ui::TListsPage {
    Q_OBJECT

public:
    TListsPage(TCollectionModel& collection, QWidget* parent = nullptr);

    // Writes the lists now if the album changed since they were written.
    void Refresh();

signals:
    void Message(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Copy(const QPlainTextEdit& text, const QString& what);

    TCollectionModel& Collection_;
    bool Stale_ = true;
};
