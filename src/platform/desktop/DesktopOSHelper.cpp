/*
 * Gives the data directory as the database path, adding the closing slash when needed.
 */
#include "app/OSHelper.h"
#include "platform/DataDirectory.h"

std::string OSHelper::getDatabasePath() {
  std::string path = dataDirectory();
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}
