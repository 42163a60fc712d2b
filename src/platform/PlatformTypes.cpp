/*
 * Registers the user interface and audio component types with the given registry in one place; a
 * type left out of this list is not registered here.
 */
#include "platform/PlatformTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnStart.h"
#include "platform/ui/Text.h"

namespace fl {

void registerPlatformTypes(ComponentRegistry& registry) {
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<OnStart>();
    registry.add<AudioSource>();
    registry.add<AudioListener>();
}

}  // namespace fl
