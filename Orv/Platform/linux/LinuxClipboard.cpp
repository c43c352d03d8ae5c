// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/LinuxClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Orv {

void LinuxClipboard::clear() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void LinuxClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace Orv
