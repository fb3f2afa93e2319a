// Registers the menu components with their designer fields.
#pragma once

void RegisterMenusComponents();
