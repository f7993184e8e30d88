// Text between the platform's CString (UTF-8) and Qt's QString.
#pragma once

#include <QtCore/QString>

#include "CString.h"

inline QString ToQ(const CString& text) { return QString::fromUtf8(text.GetString(), text.GetLength()); }
inline CString ToC(const QString& text) { return CString(text.toUtf8().toStdString()); }
