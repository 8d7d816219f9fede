#pragma once

// Outside a desktop session XDG_RUNTIME_DIR is unset, and Qt, which looks
// there while it starts, would write a warning to stderr ahead of the
// program's own messages. Call this first thing in main(), before the Qt
// application object exists: when the variable is unset it points it at the
// folder Qt would fall back to (runtime-USER in the temp folder), made private
// to this user. Returns whether XDG_RUNTIME_DIR names a usable folder; when
// that folder is not safe to use (another owner, a link, not a folder) it is
// left unset, so Qt's own warning says what is wrong.
bool 実行時フォルダ用意();
