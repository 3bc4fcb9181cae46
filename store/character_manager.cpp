// Placeholder until the customer spawner lands.
#include "core/character_manager_link.h"

void NotifyCustomerSpawner() {}
void SpawnOneCustomer(Common*) {}
