#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <sstream>

#include "platform/scene/TypeInfo.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

struct PendingRef {
    std::string ref;
    std::string path;
    std::function<void(GameObject&)> assign;
};

// Builds one file's objects and resolves the references between them.
class Builder final : public FieldLoadContext {
  public:
    explicit Builder(World& world) : world_(world) {}

    void deferRef(const std::string& ref, const std::string& path,
                  std::function<void(GameObject&)> assign) override {
        refs_.push_back({ref, path, std::move(assign)});
    }

    void build(const Json& doc, SceneContent& out);

  private:
    GameObject& buildObject(const Json& j, Transform* parent, const std::string& path, SceneContent& out);
    void applyObjectProperties(GameObject& o, const Json& j, const std::string& path);
    void buildComponent(GameObject& o, const Json& j, const std::string& path);
    void resolveRefs(const SceneContent& out);
    GameObject* lookup(const std::string& ref, const SceneContent& out) const;

    World& world_;
    std::vector<PendingRef> refs_;
    std::vector<GameObject*> sceneRoots_;
};

std::string describe(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? " \"" + it->get<std::string>() + "\"" : std::string();
}

const Json& requireArray(const Json& j, const char* key, const std::string& path) {
    static const Json empty = Json::array();
    const auto it = j.find(key);
    if (it == j.end()) {
        return empty;
    }
    if (!it->is_array()) {
        throw SceneError(path + "." + key, "expected a list");
    }
    return *it;
}

void Builder::build(const Json& doc, SceneContent& out) {
    if (!doc.is_object()) {
        throw SceneError("", "a scene file holds one JSON object");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "name" && key != "settings" && key != "objects" && key != "templates") {
            throw SceneError(key, "unknown scene entry");
        }
    }
    out.name = doc.value("name", std::string());
    if (const auto it = doc.find("settings"); it != doc.end()) {
        if (!it->is_object()) {
            throw SceneError("settings", "expected an object");
        }
        out.settings = *it;
    }
    const Json& objects = requireArray(doc, "objects", "");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        sceneRoots_.push_back(&buildObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]", out));
    }
    const Json& templates = requireArray(doc, "templates", "");
    for (std::size_t i = 0; i < templates.size(); ++i) {
        GameObject& root = buildObject(templates[i], nullptr, "templates[" + std::to_string(i) + "]", out);
        out.templates.push_back(&root);
    }
    resolveRefs(out);
    for (GameObject* t : out.templates) {
        world_.makeTemplate(*t);
    }
}

GameObject& Builder::buildObject(const Json& j, Transform* parent, const std::string& path,
                                 SceneContent& out) {
    if (!j.is_object()) {
        throw SceneError(path, "expected an object");
    }
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string()) {
        throw SceneError(path, "an object needs a \"name\" text");
    }
    const std::string here = path + describe(j, "name");
    GameObject& o = world_.createDormant(name->get<std::string>(), parent);
    out.objects.push_back(&o);
    applyObjectProperties(o, j, here);
    const Json& components = requireArray(j, "components", here);
    for (std::size_t i = 0; i < components.size(); ++i) {
        buildComponent(o, components[i], here + ".components[" + std::to_string(i) + "]");
    }
    const Json& children = requireArray(j, "children", here);
    for (std::size_t i = 0; i < children.size(); ++i) {
        buildObject(children[i], &o.transform(), here + ".children[" + std::to_string(i) + "]", out);
    }
    return o;
}

void Builder::applyObjectProperties(GameObject& o, const Json& j, const std::string& path) {
    for (const auto& [key, value] : j.items()) {
        const std::string at = path + "." + key;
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
            throw SceneError(at, "unknown object property");
        }
    }
}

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
        throw SceneError(path + ".type", "unknown component type \"" + typeName->get<std::string>() + "\"");
    }
    const std::string here = path + " " + type->name();
    std::unique_ptr<Component> component = type->create();
    bool enabled = true;
    for (const auto& [key, value] : j.items()) {
        if (key == "type") {
            continue;
        }
        if (key == "enabled") {
            FieldTraits<bool>::load(enabled, value, *this, here + ".enabled");
            continue;
        }
        const FieldInfo* field = type->field(key);
        if (field == nullptr) {
            throw SceneError(here + "." + key, "unknown field of " + type->name());
        }
        field->load(*component, value, *this, here + "." + key);
    }
    world_.attachDormant(o, std::move(component), enabled);
}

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
        GameObject* target = lookup(r.ref, out);
        if (target == nullptr) {
            throw SceneError(r.path, "no object \"" + r.ref + "\" in this file");
        }
        r.assign(*target);
    }
}

// Roots are picked out first: discarding one frees its children, which the list also holds.
void discardAll(World& world, const SceneContent& content) {
    std::vector<GameObject*> roots;
    for (GameObject* o : content.objects) {
        if (o->transform().parent() == nullptr) {
            roots.push_back(o);
        }
    }
    for (GameObject* root : roots) {
        world.discard(*root);
    }
}

}  // namespace

SceneContent SceneLoader::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SceneError(file.string(), "cannot read the scene file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string());
}

SceneContent SceneLoader::loadText(std::string_view text, const std::string& fileLabel) {
    SceneContent content;
    try {
        Json doc = Json::parse(text);
        Builder builder(world_);
        builder.build(doc, content);
    } catch (const Json::parse_error& e) {
        discardAll(world_, content);
        throw SceneError(fileLabel, std::string("not valid JSON: ") + e.what());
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
