#include "app/RegisterVehiclesTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "vehicles/AddCharacterToRuntimeSet.h"
#include "vehicles/Arena.h"
#include "vehicles/Bot.h"
#include "vehicles/CarLayers.h"
#include "vehicles/CarPartPicker.h"
#include "vehicles/CarParts.h"
#include "vehicles/CharacterTarget.h"
#include "vehicles/FracturedObject.h"
#include "vehicles/IgnoreCollision.h"
#include "vehicles/Interactables.h"
#include "vehicles/ItemSelector.h"
#include "vehicles/Level.h"
#include "vehicles/OutOfBounds.h"
#include "vehicles/PartCaller.h"
#include "vehicles/PartsManager.h"
#include "vehicles/PhysicsSetup.h"
#include "vehicles/Player.h"
#include "vehicles/Saw.h"
#include "vehicles/Shrink.h"
#include "vehicles/SimpleRotator.h"
#include "vehicles/Skin.h"
#include "vehicles/SkinPicker.h"
#include "vehicles/SliceDebris.h"
#include "vehicles/Spike.h"
#include "vehicles/TriggerCheckBase.h"
#include "vehicles/TutorialBot.h"
#include "vehicles/Weapon.h"
#include "vehicles/WeaponPicker.h"
#include "vehicles/Wheels.h"
#include "vehicles/Zell_MaterialFlicker.h"

void RegisterVehiclesTypes() {
    static const bool once = [] {
        using QuorvelSDKSlim::eUpdateType;
        using QuorvelSDKSlim::Shop::eItemType;
        engine::EnumNames<CarPartType>(
            {{"Center", CarPartType::Center}, {"Front", CarPartType::Front}, {"Back", CarPartType::Back}});
        engine::EnumNames<eItemType>(
            {{"Skin", eItemType::Skin}, {"Front", eItemType::Front}, {"Rear", eItemType::Rear}});
        engine::EnumNames<eTags>({{"Player", eTags::Player},
                                  {"Sliceable", eTags::Sliceable},
                                  {"Ground", eTags::Ground},
                                  {"OutOfBounds", eTags::OutOfBounds},
                                  {"Saw", eTags::Saw},
                                  {"EnemyBP", eTags::EnemyBP},
                                  {"PlayerBP", eTags::PlayerBP},
                                  {"PlayerSaw", eTags::PlayerSaw},
                                  {"Interactable", eTags::Interactable},
                                  {"Debris", eTags::Debris},
                                  {"CarPart", eTags::CarPart},
                                  {"Bot", eTags::Bot}});
        engine::EnumNames<PropertyType>({{"Color", PropertyType::Color}, {"PropertyName", PropertyType::PropertyName}});
        engine::EnumNames<TimeScaling>({{"Scaled", TimeScaling::Scaled}, {"Unscaled", TimeScaling::Unscaled}});
        engine::EnumNames<eUpdateType>({{"Update", eUpdateType::Update},
                                        {"FixedUpdate", eUpdateType::FixedUpdate},
                                        {"LateUpdate", eUpdateType::LateUpdate}});

        // Cars and their parts.
        engine::RegisterComponent<Player>("Player");
        engine::RegisterComponent<Bot>("Bot");
        engine::RegisterComponent<TutorialBot>("TutorialBot");
        engine::RegisterComponent<PartsManager>("PartsManager");
        engine::RegisterComponent<ItemSelector>("ItemSelector");
        engine::RegisterComponent<CarParts>("CarParts");
        engine::RegisterComponent<PartCaller>("PartCaller");
        engine::RegisterComponent<CarPartPicker>("CarPartPicker");
        engine::RegisterComponent<WeaponPicker>("WeaponPicker");
        engine::RegisterComponent<Weapon>("Weapon");
        engine::RegisterComponent<SkinPicker>("SkinPicker");
        engine::RegisterComponent<QuorvelSDKSlim::Shop::Skin>("Skin");
        engine::RegisterComponent<Wheels>("Wheels");
        engine::RegisterComponent<CharacterTarget>("CharacterTarget");
        engine::RegisterComponent<AddCharacterToRuntimeSet>("AddCharacterToRuntimeSet");
        engine::RegisterComponent<CarLayers>("CarLayers");
        engine::RegisterComponent<IgnoreCollision>("IgnoreCollision");

        // Weapons, hazards and pickups.
        engine::RegisterComponent<Saw>("Saw");
        engine::RegisterComponent<Spike>("Spike");
        engine::RegisterComponent<Interactables>("Interactables");
        engine::RegisterComponent<QuorvelSDKSlim::TriggerCheckBase>("TriggerCheckBase");

        // The level.
        engine::RegisterComponent<Level>("Level");
        engine::RegisterComponent<Arena>("Arena");
        engine::RegisterComponent<OutOfBounds>("OutOfBounds");
        engine::RegisterComponent<PhysicsSetup>("PhysicsSetup");

        // Destruction effects and animators.
        engine::RegisterComponent<SliceDebris>("SliceDebris");
        engine::RegisterComponent<FracturedObject>("FracturedObject");
        engine::RegisterComponent<Shrink>("Shrink");
        engine::RegisterComponent<Zell_MaterialFlicker>("Zell_MaterialFlicker");
        engine::RegisterComponent<QuorvelSDKSlim::SimpleRotator>("SimpleRotator");
        return true;
    }();
    (void)once;
}
