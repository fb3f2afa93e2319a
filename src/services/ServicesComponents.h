// Registers the services' components with their designer fields.
#pragma once

void RegisterServicesComponents();
