/*
 * Sets up the pedestrians and connects the weather to the scene. The pool is filled while
 * inactive, given its starting sidewalk and only then switched on, so its control starts with
 * complete data.
 */
#include "game/scene/CityLife.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/scene/CityMaterials.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/WeatherSystem.h"

#include <limits>

using namespace engine;

GameObject* AddPedestrianPool(const std::vector<std::string>& figures, GameObject& sidewalks, const Vec3& near) {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Transform* walk : sidewalks.transform().Children()) {
        // Each sidewalk is checked, not just the nearest, and before the pool exists, so throwing
        // here leaves nothing to destroy.
        if (walk->ChildCount() < static_cast<int>(figures.size()))
            throw AssetError("sidewalk '" + walk->gameObject().Name() + "' has fewer start points than the " +
                             std::to_string(figures.size()) + " pedestrians");
        const float d = glm::distance(walk->GetChild(0)->Position(), near);
        if (d < best) {
            best = d;
            nearest = &walk->gameObject();
        }
    }
    GameObject* pool = GameObject::Create("Pedestrians");
    pool->SetActive(false); // the manager's Awake and Start once the pool is filled
    auto* control = pool->AddComponent<PedestrianSidewalkControl>();
    for (const std::string& figure : figures) {
        GameObject* pedestrian = AssetRegistry::Default().Instantiate(figure, &pool->transform());
        if (!pedestrian) {
            // The caller never receives the pointer when this throws, so the half-filled pool has
            // to be destroyed first.
            Destroy(pool);
            throw AssetError("no pedestrian figure (resources/" + figure + ".json)");
        }
        control->Pedestrians.emplace_back(pedestrian);
    }
    // Stays null when there are no sidewalks; of two equally near, the first wins.
    control->ActiveSidewalk = nearest;
    pool->SetActive(true);
    return pool;
}

void ConnectWeather(WeatherSystem& weather, GameObject& car, const CityMaterials& materials) {
    weather.LitWindows = materials.litWindows;
    // It is the particle's parent that moves under the car; without a particle or a parent nothing
    // is moved.
    if (Transform* rain = weather.RainParticle ? weather.RainParticle->transform().Parent() : nullptr)
        rain->SetParent(&car.transform(), false);
}
