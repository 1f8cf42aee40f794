#pragma once
// Opening a document with the desktop's handler for its type (the shell's "open" verb).
// Goes through one replaceable function, like the message boxes, so that tests can see
// what would be opened without starting another program.
#include <QString>
#include <functional>

namespace ui {

// Returns whether the handler was started.
bool OpenDocument(const QString& path);
using OpenDocumentHandler = std::function<bool(const QString& path)>;
// Returns the handler that was in place; an empty handler restores the real one.
OpenDocumentHandler SetOpenDocumentHandler(OpenDocumentHandler handler);

} // namespace ui
