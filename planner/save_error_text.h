// Why a file could not be saved, said in German.
//
// Qt's and the system's own error texts for files are English; the
// planner's message boxes use `SaveErrorText` instead, which names the
// file and the likely cause (a folder that does not exist, missing rights,
// a full disk). It never returns an empty text.
#pragma once

#include <QFileDevice>
#include <QString>

QString SaveErrorText(const QString& path, QFileDevice::FileError error);
