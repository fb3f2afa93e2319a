/*
 * Finds the consent system installed in the runtime by its type.
 */
#include "platform/sdk/ConsentSdk.h"

#include "platform/core/Runtime.h"

namespace qb {

ConsentSdk* ConsentSdk::Of(const Runtime& rt) {
    return rt.GetSystem<ConsentSdk>();
}

}  // namespace qb
