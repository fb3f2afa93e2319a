// The preset dictionary of level share codes (version 1): compact level text of the kind
// every level spells out, so a code pays only for what is the level's own.
#pragma once

#include <string>

const std::string& ShareDictionary();
