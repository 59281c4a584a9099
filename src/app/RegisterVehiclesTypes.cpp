/*
 * Gives the engine the text names of six enumerations, then the component classes of cars,
 * weapons, hazards, the level and its effects, so that template data can refer to them. Everything
 * runs inside the initializer of one local static, so the work is done on the first call and later
 * calls cost only a check. The call has to come before the first template that uses any of these
 * names or components is read.
 */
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
    // The language runs a local static's initializer once, even when two threads arrive together,
    // so a second call registers nothing twice. The lambda's result only gives the static
    // something to hold. Were a registration to throw, the static would stay uninitialised and the
    // next call would start again from the first line.
    static const bool once = [] {
        using QuorvelSDKSlim::eUpdateType;
        using QuorvelSDKSlim::Shop::eItemType;
        // Each pair ties the text used in data to a value, so renaming an enumerator in C++ leaves
        // the text, and the data written with it, as it was: "Back" gives CarPartType::Back.
        engine::EnumNames<CarPartType>(
            {{"Center", CarPartType::Center}, {"Front", CarPartType::Front}, {"Back", CarPartType::Back}});
        // The last value is spelled "Rear" here but "Back" in CarPartType above, so the two sets
        // of names are not interchangeable.
        engine::EnumNames<eItemType>(
            {{"Skin", eItemType::Skin}, {"Front", eItemType::Front}, {"Rear", eItemType::Rear}});
        // Written out by hand: a tag added to eTags gets no text until a pair is added here.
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
        engine::RegisterComponent<Player>();
        engine::RegisterComponent<Bot>();
        engine::RegisterComponent<TutorialBot>();
        engine::RegisterComponent<PartsManager>();
        engine::RegisterComponent<ItemSelector>();
        engine::RegisterComponent<CarParts>();
        engine::RegisterComponent<PartCaller>();
        engine::RegisterComponent<CarPartPicker>();
        engine::RegisterComponent<WeaponPicker>();
        engine::RegisterComponent<Weapon>();
        engine::RegisterComponent<SkinPicker>();
        // Spelled with its namespace because the using lines bring in only eUpdateType and
        // eItemType. This is the component class, not the value eItemType::Skin.
        engine::RegisterComponent<QuorvelSDKSlim::Shop::Skin>();
        engine::RegisterComponent<Wheels>();
        engine::RegisterComponent<CharacterTarget>();
        engine::RegisterComponent<AddCharacterToRuntimeSet>();
        engine::RegisterComponent<CarLayers>();
        engine::RegisterComponent<IgnoreCollision>();

        // Weapons, hazards and pickups.
        engine::RegisterComponent<Saw>();
        engine::RegisterComponent<Spike>();
        engine::RegisterComponent<Interactables>();
        engine::RegisterComponent<QuorvelSDKSlim::TriggerCheckBase>();

        // The level.
        engine::RegisterComponent<Level>();
        engine::RegisterComponent<Arena>();
        engine::RegisterComponent<OutOfBounds>();
        engine::RegisterComponent<PhysicsSetup>();

        // Destruction effects and animators.
        engine::RegisterComponent<SliceDebris>();
        engine::RegisterComponent<FracturedObject>();
        engine::RegisterComponent<Shrink>();
        engine::RegisterComponent<Zell_MaterialFlicker>();
        engine::RegisterComponent<QuorvelSDKSlim::SimpleRotator>();
        return true;
    }();
    (void)once;
}
