/*
 * Turns template JSON into scene objects in three steps: build the tree under an inactive root,
 * let its components bind their references, then activate it. Builder does the first step,
 * recursing through children and nested templates, and BindReferences the second. The Instantiate
 * functions run all three for one root, while LoadScene finishes each step for all roots before
 * starting the next. A failure while building or binding destroys what was made and leaves as an
 * exception.
 */
#include "engine/assets/Template.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/detail/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"

namespace engine {

namespace {

// Limits how many templates may be open inside one another, counted by m_Stack; it is separate
// from the object depth below.
constexpr size_t kMaxNesting = 32;
// Levels of children an object tree may have, counted across templates; building recurses once per level.
constexpr int kMaxDepth = 64;

// Builds one template tree. The root stays inactive until everything below is built and bound, so nothing
// wakes half-made; children take their own active flags as they are built (no callbacks under the inactive root).
class Builder {
public:
    explicit Builder(Scene& i_Scene) : m_Scene(i_Scene) {}

    // The root is noted in m_Root as soon as it exists, so the handler can remove a half-built
    // tree. If the error came before any object was created, m_Root is still null and there is
    // nothing to destroy.
    GameObject* BuildRoot(const Json& i_Node, ReadContext& i_Context, Transform* i_Parent) {
        m_Root = nullptr;
        m_RootActive = true;
        m_RootParent = i_Parent;
        try {
            return Build(i_Node, i_Context, i_Parent);
        } catch (...) {
            // Whatever was built before the error goes again.
            if (m_Root) DestroyImmediate(m_Root);
            m_Root = nullptr;
            throw;
        }
    }
    // What the root's "active" key asked for, or true without one. Meaningful once BuildRoot has
    // returned; the caller applies it after binding.
    bool RootActive() const { return m_RootActive; }

private:
    // A node with a "template" key creates no object itself: the object comes from the innermost
    // template without such a key, and each outer node is then applied on top. Every template on
    // that way is another Build call and so also uses up one level of m_Depth.
    GameObject* Build(const Json& i_Node, ReadContext& i_Context, Transform* i_Parent) {
        if (!i_Node.is_object()) i_Context.Fail("expected an object (a scene object template)");
        // Takes the level back on return and on a throw alike. The root counts as level 1, so
        // level 65 is the first to fail.
        struct Deeper {
            int& Depth;
            ~Deeper() { --Depth; }
        } deeper{++m_Depth};
        if (m_Depth > kMaxDepth)
            i_Context.Fail("objects nested too deeply (more than " + std::to_string(kMaxDepth) +
                           " levels of children)");
        if (auto it = i_Node.find("template"); it != i_Node.end())
            return BuildFromTemplate(*it, i_Node, i_Context, i_Parent);
        GameObject* go = m_Scene.CreateInactiveGameObject("GameObject", i_Parent);
        // The first object created is the root, even when it comes out of a nested template.
        if (!m_Root) m_Root = go;
        // Must come before Apply, so that an "active": false in the node has the last word.
        if (go != m_Root) go->SetActive(true);
        Apply(go, i_Node, i_Context, false);
        return go;
    }

    GameObject* BuildFromTemplate(const Json& i_Ref, const Json& i_Node, ReadContext& i_Context, Transform* i_Parent) {
        ReadContext::Scope scope(i_Context, "template");
        std::string name;
        ReadValue(i_Ref, name, i_Context);
        // m_Stack holds only the templates being built right now. A including B including A fails,
        // while two sibling children using the same template pass, because the first is popped
        // before the second starts.
        if (std::find(m_Stack.begin(), m_Stack.end(), name) != m_Stack.end())
            i_Context.Fail("template \"" + name + "\" includes itself");
        if (m_Stack.size() >= kMaxNesting) i_Context.Fail("templates nested too deeply");
        const Json* base = nullptr;
        try {
            // Only the loading is wrapped, so a file that cannot be loaded is reported against the
            // file that asked for it. Errors inside the template's content keep that template's
            // own name through baseContext.
            base = &Assets::LoadJson(name);
        } catch (const AssetError& e) {
            i_Context.Fail("cannot load template: " + std::string(e.what()));
        }
        ReadContext baseContext(name);
        m_Stack.push_back(name);
        GameObject* go = Build(*base, baseContext, i_Parent);
        // Popped before the overrides are applied: they belong to the including file, so a child
        // they add may use the same template again.
        m_Stack.pop_back();
        Apply(go, i_Node, i_Context, true);
        return go;
    }

    // Applies a node's keys to an object; as an override, components and children merge into existing ones.
    void Apply(GameObject* i_Object, const Json& i_Node, ReadContext& i_Context, bool i_Override) {
        // The JSON library keeps object keys sorted, so they apply alphabetically and not in file
        // order: "active", then "children", then "components" and so on. An object's children
        // therefore exist before its own components are created.
        for (auto it = i_Node.begin(); it != i_Node.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "template" || key.rfind("//", 0) == 0) continue;
            ReadContext::Scope scope(i_Context, key);
            Transform* t = i_Object->GetTransform();
            if (key == "name") {
                std::string s;
                ReadValue(v, s, i_Context);
                i_Object->SetName(std::move(s));
            } else if (key == "tag") {
                std::string s;
                ReadValue(v, s, i_Context);
                i_Object->SetTag(std::move(s));
            } else if (key == "layer") {
                int layer = 0;
                ReadValue(v, layer, i_Context);
                if (layer < 0 || layer > 31) i_Context.Fail("layer must be 0 to 31");
                i_Object->SetLayer(layer);
            } else if (key == "active") {
                bool active = true;
                ReadValue(v, active, i_Context);
                // The root's flag is only recorded, as activating it here would wake components
                // before their references are bound. With nested templates the outermost node that
                // has the key wins, since it is applied last.
                if (i_Object == m_Root)
                    m_RootActive = active;
                else
                    i_Object->SetActive(active);
            } else if (key == "position") {
                Vector3 p;
                ReadValue(v, p, i_Context);
                t->SetLocalPosition(p);
            } else if (key == "rotation") {
                Quaternion q;
                ReadValue(v, q, i_Context);
                t->SetLocalRotation(q);
            } else if (key == "scale") {
                Vector3 s;
                ReadValue(v, s, i_Context);
                t->SetLocalScale(s);
            } else if (key == "components") {
                ApplyComponents(i_Object, v, i_Context, i_Override);
            } else if (key == "children") {
                ApplyChildren(i_Object, v, i_Context, i_Override);
            } else {
                i_Context.Fail("unknown key (expected name, tag, layer, active, position, rotation, scale, "
                               "components, children or template)");
            }
        }
    }

    // Without override each entry adds a component, so two entries of one type give two. With
    // override an entry goes to the first component that matches its type, and fields it does not
    // mention keep their values; a new component is added only if none matches.
    void ApplyComponents(GameObject* i_Object, const Json& i_List, ReadContext& i_Context, bool i_Override) {
        if (!i_List.is_array()) i_Context.Fail("expected a list of components");
        for (size_t i = 0; i < i_List.size(); ++i) {
            ReadContext::Scope scope(i_Context, i);
            const Json& entry = i_List[i];
            if (!entry.is_object()) i_Context.Fail("expected a component object with a \"type\"");
            auto type = entry.find("type");
            if (type == entry.end() || !type->is_string()) i_Context.Fail("component without a \"type\" name");
            const std::string& typeName = type->get_ref<const std::string&>();
            // Tested before Create so that the error can point at the "type" key.
            if (!ComponentRegistry::Has(typeName)) {
                ReadContext::Scope typeScope(i_Context, "type");
                i_Context.Fail("unknown component type \"" + typeName + "\"");
            }
            Component* target = nullptr;
            if (i_Override)
                for (auto& c : i_Object->Components())
                    if (ComponentRegistry::IsType(typeName, c.get())) {
                        target = c.get();
                        break;
                    }
            if (!target) target = ComponentRegistry::Create(typeName, i_Object);
            ComponentRegistry::ReadFields(typeName, target, entry, i_Context);
        }
    }

    // When overriding, a child entry changes an existing child only if it has a "name" that is
    // found and no "template" key; otherwise it adds a child. If the base has a child "Body",
    // {"name": "Body", "position": [0, 1, 0]} moves it, while {"name": "Hat"} creates a second
    // child.
    void ApplyChildren(GameObject* i_Object, const Json& i_List, ReadContext& i_Context, bool i_Override) {
        if (!i_List.is_array()) i_Context.Fail("expected a list of child objects");
        for (size_t i = 0; i < i_List.size(); ++i) {
            ReadContext::Scope scope(i_Context, i);
            const Json& node = i_List[i];
            if (i_Override && node.is_object() && !node.contains("template")) {
                if (auto name = node.find("name"); name != node.end() && name->is_string())
                    if (Transform* existing = i_Object->GetTransform()->Find(name->get<std::string>())) {
                        Apply(existing->GetGameObject(), node, i_Context, true);
                        continue;
                    }
            }
            Build(node, i_Context, i_Object->GetTransform());
        }
    }

    Scene& m_Scene;
    GameObject* m_Root = nullptr;
    Transform* m_RootParent = nullptr;
    bool m_RootActive = true;
    int m_Depth = 0;
    // Names of the templates being built, outermost first. The file BuildRoot was started with is
    // not among them, so a file that includes itself is caught one round later, when its name
    // comes up again.
    std::vector<std::string> m_Stack;
};

// Depth first, an object's own components before those of its children; SetRefs runs in this
// order.
void CollectComponents(GameObject* i_Object, std::vector<Component*>& o_Out) {
    for (auto& c : i_Object->Components()) o_Out.push_back(c.get());
    for (int i = 0; i < i_Object->ChildCount(); ++i) CollectComponents(i_Object->Child(i), o_Out);
}

// The authoring step: every component binds its references; missing names fail the whole template.
void BindReferences(GameObject* i_Root, const std::string& i_Name) {
    std::vector<Component*> components;
    CollectComponents(i_Root, components);
    SetRefsContext context(i_Name);
    // Every component gets its turn before errors are looked at, so one exception lists all the
    // broken references, joined by "; ".
    for (Component* c : components) c->SetRefs(context);
    if (!context.HasErrors()) return;
    std::string message = "scene contract broken: ";
    for (size_t i = 0; i < context.Errors().size(); ++i) message += (i ? "; " : "") + context.Errors()[i];
    // The caller never receives the root when this throws, so it has to be destroyed here.
    DestroyImmediate(i_Root);
    throw AssetError(i_Name, "", message);
}

// Returns the root still inactive, with the wanted state in o_Active, so that the caller can place
// it before anything wakes.
GameObject* BuildBound(Scene& i_Scene, const Json& i_Json, const std::string& i_Name, Transform* i_Parent,
                       bool& o_Active) {
    Builder builder(i_Scene);
    ReadContext context(i_Name);
    GameObject* root = builder.BuildRoot(i_Json, context, i_Parent);
    BindReferences(root, i_Name);
    o_Active = builder.RootActive();
    return root;
}

// The parent's scene takes precedence over the current one, which keeps a new object in the same
// scene as its parent.
Scene& SceneFor(Transform* i_Parent) {
    if (i_Parent) return *i_Parent->GetGameObject()->GetScene();
    Scene* s = Scene::Current();
    if (!s) throw AssetError("(scene)", "", "no scene to instantiate into");
    return *s;
}

} // namespace

GameObject* Instantiate(const TemplateRef& i_Template, Transform* i_Parent) {
    Scene& scene = SceneFor(i_Parent);
    bool active = true;
    GameObject* root = BuildBound(scene, Assets::LoadJson(i_Template.Name), i_Template.Name, i_Parent, active);
    root->SetActive(active);
    return root;
}

GameObject* Instantiate(const TemplateRef& i_Template, Vector3 i_Position, Quaternion i_Rotation, Transform* i_Parent) {
    Scene& scene = SceneFor(i_Parent);
    bool active = true;
    GameObject* root = BuildBound(scene, Assets::LoadJson(i_Template.Name), i_Template.Name, i_Parent, active);
    // Replaces the template's own root position and rotation, and comes before SetActive so that
    // components wake with the object already in place.
    root->GetTransform()->SetPositionAndRotation(i_Position, i_Rotation);
    root->SetActive(active);
    return root;
}

GameObject* InstantiateJson(Scene& i_Scene, std::string_view i_Text, const std::string& i_Name) {
    Json json = Assets::ParseJson(i_Text, i_Name);
    bool active = true;
    GameObject* root = BuildBound(i_Scene, json, i_Name, nullptr, active);
    root->SetActive(active);
    return root;
}

void LoadScene(Scene& i_Scene, std::string_view i_Name) {
    const std::string name(i_Name);
    const Json& json = Assets::LoadJson(name);
    ReadContext context(name);
    if (!json.is_object()) context.Fail("expected a scene object with \"objects\"");
    // "name" is accepted, but its value is not read here.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && it.key().rfind("//", 0) != 0) {
            ReadContext::Scope s(context, it.key());
            context.Fail("unknown key (expected name or objects)");
        }
    auto objects = json.find("objects");
    if (objects == json.end() || !objects->is_array()) context.Fail("expected a list \"objects\"");
    std::vector<GameObject*> roots, toActivate;
    try {
        for (size_t i = 0; i < objects->size(); ++i) {
            ReadContext::Scope s(context, "objects");
            ReadContext::Scope idx(context, i);
            // A fresh Builder for each root, so the active flag and template stack of one do not
            // carry over to the next.
            Builder builder(i_Scene);
            GameObject* root = builder.BuildRoot((*objects)[i], context, nullptr);
            roots.push_back(root);
            if (builder.RootActive()) toActivate.push_back(root);
        }
        // Starts only when all roots are built, so even the first root's SetRefs runs with the
        // last root already in the scene.
        for (GameObject* root : roots) BindReferences(root, name);
    } catch (...) {
        // BindReferences has already destroyed the root it failed on, hence the IsAlive test; the
        // other roots, bound or not, are removed here.
        for (GameObject* root : roots)
            if (root->IsAlive()) DestroyImmediate(root);
        throw;
    }
    // Roots with "active": false are not in this list and stay inactive. The call is outside the
    // try block, so an exception during activation does not remove the roots.
    i_Scene.ActivateTogether(toActivate);
}

} // namespace engine
