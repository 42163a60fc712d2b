/*
 * Turns scene JSON into dormant objects in a World, throwing a SceneError that carries a place in
 * the file when something is wrong. loadText parses the text and hands it to Builder, which builds
 * the "objects" trees, then the "templates" trees, giving each object its properties and
 * components before its children. References met while fields load are only queued, and are
 * resolved once both sets of trees exist. Error paths grow on the way out: inner steps name a spot
 * within an object, buildNode and resolveRefs put the object's path in front, and loadText adds
 * the file label after discarding what was made.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/SceneJson.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// Roots count as depth 1, so 64 levels are accepted and an object on the 65th is refused.
constexpr std::size_t kMaxChildDepth = 64;

// One object of the file: where it sits, so its path can be spelled out when something about it is wrong.
struct Node {
    // Points into the parsed document, which therefore has to outlive the Builder.
    const Json* json = nullptr;
    int parent = -1;  // index into the nodes, -1 for a root
    const char* list = "objects";
    std::size_t index = 0;
    std::size_t depth = 0;
    // Null until buildNode has made the object; children read it here to find their parent's
    // transform.
    GameObject* object = nullptr;
};

struct PendingRef {
    std::string ref;
    int node;
    std::string path;  // inside the node's object
    std::function<void(GameObject&)> assign;
};

// Builds one file's objects and resolves the references between them. Nesting is walked with a list of its
// own, not the call stack, and paths are spelled out only for an error.
class Builder final : public FieldLoadContext {
  public:
    explicit Builder(World& world) : world_(world) {}

    void deferRef(const std::string& ref, const std::string& path,
                  std::function<void(GameObject&)> assign) override {
        // current_ ties the reference to the object being built. No lookup happens yet, because
        // the target may stand further down the file or among the templates.
        refs_.push_back({ref, current_, path, std::move(assign)});
    }

    void build(const Json& doc, SceneContent& out);

  private:
    void buildTree(const Json& roots, const char* list, SceneContent& out);
    void buildNode(int node, std::vector<int>& stack, SceneContent& out);
    void applyObjectProperties(GameObject& o, const Json& j);
    void buildComponent(GameObject& o, const Json& j, const std::string& path);
    void resolveRefs(const SceneContent& out);
    GameObject* lookup(const std::string& ref, const SceneContent& out) const;
    std::string pathOf(int node) const;

    World& world_;
    std::vector<Node> nodes_;
    int current_ = -1;
    std::vector<PendingRef> refs_;
    // Roots of "objects" only, kept for lookup; template roots are in SceneContent, whose objects
    // list mixes roots and descendants.
    std::vector<GameObject*> sceneRoots_;
};

// A missing key counts as an empty list, and the empty array is static so that the returned
// reference stays valid. path is the prefix for the error: "" at the top of the document, "."
// inside an object, which gives ".children".
const Json& requireArray(const Json& j, const char* key, const std::string& path) {
    static const Json empty = Json::array();
    const auto it = j.find(key);
    if (it == j.end()) {
        return empty;
    }
    if (!it->is_array()) {
        throw SceneError(path + key, "expected a list");
    }
    return *it;
}

// Climbs the parent links and then prints the chain from the root down, for example: objects[0]
// "Ship".children[1] "Gun".
std::string Builder::pathOf(int node) const {
    std::vector<int> chain;
    for (int n = node; n >= 0; n = nodes_[static_cast<std::size_t>(n)].parent) {
        chain.push_back(n);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& n = nodes_[static_cast<std::size_t>(*it)];
        path += (path.empty() ? "" : ".") + std::string(n.list) + "[" + std::to_string(n.index) + "]";
        // Also runs for entries that buildNode has just refused, so the entry may be no object or
        // lack a text name; its list and index then have to identify it.
        const auto name = n.json->is_object() ? n.json->find("name") : n.json->end();
        if (name != n.json->end() && name->is_string()) {
            path += " \"" + escapeForLog(name->get_ref<const std::string&>(), 60) + "\"";
        }
    }
    return path;
}

void Builder::build(const Json& doc, SceneContent& out) {
    if (!doc.is_object()) {
        throw SceneError("", "a scene file holds one JSON object");
    }
    // Unknown keys are errors, so a misspelled "objects" can't pass as a scene without objects.
    for (const auto& [key, value] : doc.items()) {
        if (key != "name" && key != "settings" && key != "objects" && key != "templates") {
            throw SceneError(escapeForLog(key, 60), "unknown scene entry");
        }
    }
    if (const auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string() || !isCleanName(it->get_ref<const std::string&>())) {
            throw SceneError("name", "a scene name is a text of printable characters, at most " +
                                         std::to_string(SceneJsonLimits::kMaxNameBytes) + " bytes");
        }
        out.name = it->get<std::string>();
    }
    if (const auto it = doc.find("settings"); it != doc.end()) {
        if (!it->is_object()) {
            throw SceneError("settings", "expected an object");
        }
        out.settings = *it;
    }
    // Both sets of trees must exist before resolveRefs, since a scene object may refer to a
    // template and the other way round. makeTemplate comes last, once every reference has found
    // its target.
    buildTree(requireArray(doc, "objects", ""), "objects", out);
    buildTree(requireArray(doc, "templates", ""), "templates", out);
    resolveRefs(out);
    for (GameObject* t : out.templates) {
        world_.makeTemplate(*t);
    }
}

// Depth first in file order, so objects are made in the order the file lists them.
void Builder::buildTree(const Json& roots, const char* list, SceneContent& out) {
    std::vector<int> stack;
    // Pushed last to first, so the first root is popped first. With roots A and B, and C a child
    // of A, the stack goes from B, A to B, C, and the objects are made in the order A, C, B.
    for (std::size_t i = roots.size(); i-- > 0;) {
        nodes_.push_back({&roots[i], -1, list, i, 1, nullptr});
        stack.push_back(static_cast<int>(nodes_.size() - 1));
    }
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        buildNode(node, stack, out);
        // The node is looked up by index again because buildNode may have grown nodes_ and moved
        // its elements. A root is listed here once its own properties and components are loaded,
        // before its children are built.
        if (nodes_[static_cast<std::size_t>(node)].parent < 0) {
            GameObject* root = nodes_[static_cast<std::size_t>(node)].object;
            (std::string_view(list) == "objects" ? sceneRoots_ : out.templates).push_back(root);
        }
    }
}

void Builder::buildNode(int node, std::vector<int>& stack, SceneContent& out) {
    current_ = node;
    // A copy, not a reference: adding the children below can reallocate nodes_ while n.depth is
    // still needed. The copy's object stays null, so the new object is stored through the index.
    const Node n = nodes_[static_cast<std::size_t>(node)];
    const Json& j = *n.json;
    try {
        if (!j.is_object()) {
            throw SceneError("", "expected an object");
        }
        const auto name = j.find("name");
        if (name == j.end() || !name->is_string()) {
            throw SceneError("", "an object needs a \"name\" text");
        }
        if (!isCleanName(name->get_ref<const std::string&>())) {
            throw SceneError(".name", "a name is printable characters, at most " +
                                          std::to_string(SceneJsonLimits::kMaxNameBytes) + " bytes");
        }
        if (n.depth > kMaxChildDepth) {
            throw SceneError("",
                             "objects are nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
        }
        // Children are pushed only after their parent has been built, so the parent's object is
        // set by now.
        Transform* parent =
            n.parent < 0 ? nullptr : &nodes_[static_cast<std::size_t>(n.parent)].object->transform();
        GameObject& o = world_.createDormant(name->get<std::string>(), parent);
        nodes_[static_cast<std::size_t>(node)].object = &o;
        // Listed before any property is read, so that if a later step throws, discardAll can still
        // find this object.
        out.objects.push_back(&o);
        applyObjectProperties(o, j);
        const Json& components = requireArray(j, "components", ".");
        for (std::size_t i = 0; i < components.size(); ++i) {
            buildComponent(o, components[i], ".components[" + std::to_string(i) + "]");
        }
        // These entries wait on the stack until this object is complete, and reversing them keeps
        // file order as in buildTree.
        const Json& children = requireArray(j, "children", ".");
        for (std::size_t i = children.size(); i-- > 0;) {
            nodes_.push_back({&children[i], node, "children", i, n.depth + 1, nullptr});
            stack.push_back(static_cast<int>(nodes_.size() - 1));
        }
    } catch (const SceneError& e) {
        // Paths thrown above are empty or start with ".", so they join straight onto the object's
        // path.
        throw SceneError(pathOf(node) + e.path(), e.message());
    }
}

void Builder::applyObjectProperties(GameObject& o, const Json& j) {
    for (const auto& [key, value] : j.items()) {
        const std::string at = "." + key;
        // buildNode reads these three itself; without the skip they would end in the unknown
        // property error.
        if (key == "name" || key == "components" || key == "children") {
            continue;
        }
        if (key == "tag") {
            std::string tag;
            FieldTraits<std::string>::load(tag, value, *this, at);
            o.setTag(std::move(tag));
        } else if (key == "layer") {
            int layer = 0;
            FieldTraits<int>::load(layer, value, *this, at);
            if (layer < 0 || layer > 31) {
                throw SceneError(at, "a layer is 0 to 31");
            }
            o.setLayer(layer);
        } else if (key == "active") {
            bool active = true;
            FieldTraits<bool>::load(active, value, *this, at);
            world_.setDormantActive(o, active);
        } else if (key == "position") {
            Vector3 p;
            FieldTraits<Vector3>::load(p, value, *this, at);
            o.transform().setLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion r;
            FieldTraits<Quaternion>::load(r, value, *this, at);
            o.transform().setLocalRotation(r);
        } else if (key == "scale") {
            Vector3 s;
            FieldTraits<Vector3>::load(s, value, *this, at);
            o.transform().setLocalScale(s);
        } else {
            throw SceneError("." + escapeForLog(key, 60), "unknown object property");
        }
    }
}

// The component belongs to this function until attachDormant takes it, so a bad field frees it
// before the object ever receives it.
void Builder::buildComponent(GameObject& o, const Json& j, const std::string& path) {
    if (!j.is_object()) {
        throw SceneError(path, "expected an object");
    }
    const auto typeName = j.find("type");
    if (typeName == j.end() || !typeName->is_string()) {
        throw SceneError(path, "a component needs a \"type\" text");
    }
    const TypeInfo* type = world_.registry().find(typeName->get<std::string>());
    if (type == nullptr) {
        throw SceneError(path + ".type",
                         "unknown component type \"" + escapeForLog(typeName->get<std::string>(), 60) + "\"");
    }
    // Adds the type's name to the place, so a bad field reads like ".components[0] Light.range".
    const std::string here = path + " " + type->name();
    std::unique_ptr<Component> component = type->create();
    bool enabled = true;
    for (const auto& [key, value] : j.items()) {
        if (key == "type") {
            continue;
        }
        // "type" and "enabled" are taken before the field lookup, so a component field with either
        // name can't be set from a scene file. Without "enabled" the component is attached
        // enabled.
        if (key == "enabled") {
            FieldTraits<bool>::load(enabled, value, *this, here + ".enabled");
            continue;
        }
        const FieldInfo* field = type->field(key);
        if (field == nullptr) {
            throw SceneError(here + "." + escapeForLog(key, 60), "unknown field of " + type->name());
        }
        field->load(*component, value, *this, here + "." + key);
    }
    world_.attachDormant(o, std::move(component), enabled);
}

// A leading "@" selects the templates: "@Enemy/Gun" looks for "Gun" under the template root
// "Enemy", while "Ship/Gun" searches the scene roots. Roots may share a name; they are tried in
// file order, and the first one under which the rest of the path is found wins.
GameObject* Builder::lookup(const std::string& ref, const SceneContent& out) const {
    const bool isTemplate = !ref.empty() && ref.front() == '@';
    const std::string_view path = isTemplate ? std::string_view(ref).substr(1) : std::string_view(ref);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : isTemplate ? out.templates : sceneRoots_) {
        if (root->name() == rootName) {
            if (Transform* found = root->transform().find(rest)) {
                return &found->gameObject();
            }
        }
    }
    return nullptr;
}

void Builder::resolveRefs(const SceneContent& out) {
    for (const PendingRef& r : refs_) {
        // The object's own build is long over, so its path has to be added here. That covers a
        // missing target as well as a SceneError thrown by assign.
        try {
            GameObject* target = lookup(r.ref, out);
            if (target == nullptr) {
                throw SceneError(r.path, "no object \"" + escapeForLog(r.ref, 100) + "\" in this file");
            }
            r.assign(*target);
        } catch (const SceneError& e) {
            throw SceneError(pathOf(r.node) + e.path(), e.message());
        }
    }
}

// Roots are picked out first: discarding one frees its children, which the list also holds.
void discardAll(World& world, const SceneContent& content) {
    std::vector<GameObject*> roots;
    for (GameObject* o : content.objects) {
        // The list holds template objects too, so this picks out the roots of both kinds.
        if (o->transform().parent() == nullptr) {
            roots.push_back(o);
        }
    }
    for (GameObject* root : roots) {
        world.discard(*root);
    }
}

}  // namespace

// Reading happens before loadText is entered, so an error from readSceneFile passes through
// without the label being added here.
SceneContent SceneLoader::loadFile(const std::filesystem::path& file) {
    return loadText(readSceneFile(file, "scene file"), file.string());
}

SceneContent SceneLoader::loadText(std::string_view text, const std::string& fileLabel) {
    // Declared outside the try so that the handlers can reach whatever was built before the fault.
    SceneContent content;
    try {
        // Declared before the builder and so destroyed after it, because the builder's nodes point
        // into this document.
        const Json doc = parseSceneJson(text);
        Builder builder(world_);
        builder.build(doc, content);
    } catch (const Json::exception& e) {
        discardAll(world_, content);
        throw SceneError(fileLabel, e.what());
    } catch (const SceneError& e) {
        discardAll(world_, content);
        throw SceneError(e.path().empty() ? fileLabel : fileLabel + ": " + e.path(), e.message());
    }
    return content;
}

}  // namespace fl
