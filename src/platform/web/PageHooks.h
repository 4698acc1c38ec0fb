#pragma once
// Calls from the game into the page's script: the functions the page sets on
// Module.halcyra before the game starts (web/boot.js and its modules). A hook
// the page did not set is skipped, or answered as the comment says.
#include <cstdint>
#include <string>

namespace platform::web {

// Shows the page's yes/no overlay; the answer comes back through
// halcyra_dialog_answer. False when the page has no overlay.
bool pageConfirm(const std::string& title, const std::string& message);
// An information the player should see (the page may show it or log it).
void pageMessage(const std::string& title, const std::string& text);
// Opens `url` in a new tab, without giving that tab a hold on ours.
bool pageOpenUrl(const std::string& url);
// A store write is committing (called from inside SQLite's commit). The page
// is told once the turn that wrote is over, when the commit is complete
// (flushStorageIfWritten): it then copies the data folder to lasting storage.
void noteStorageWrite();
void flushStorageIfWritten();
void pageFrame(uint64_t frame);
void pageStopped(int status, uint64_t frame);

}  // namespace platform::web
