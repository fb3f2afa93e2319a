// Registers the progress store with its designer fields.
#pragma once

void RegisterProgressComponents();
