// Calls from the registry into the customer spawner, which lives in store/.
// Declared here so core/ does not depend on store/ headers; defined in store/.
#pragma once

class Common;

// Tops up the customer population (CharacterManager::AddCustomer).
void NotifyCustomerSpawner();
// Creates one customer at a random entrance (the body of Common::SpawnCustomer).
void SpawnOneCustomer(Common* common);
