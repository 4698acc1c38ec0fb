/*
 * Builds the store key exactly as CGameData::GetCurrentLevelID does, without padding.
 */
#include "app/LevelResult.h"

#include "app/StringFormat.h"

std::string LevelResult::id() const { return string_format("%d.%d", zone, level); }
