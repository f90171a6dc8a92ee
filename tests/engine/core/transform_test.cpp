// Transforms: Euler order, parenting with and without keeping the world placement, directions.
#include "engine/core/engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component, so pass a larger one for large values
// such as angles in degrees.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerConventions) {
    // Yaw +90 turns +z into +x; z is applied first, then x, then y.
    expectNear(quatFromEuler({0, 90, 0}) * VEC3_FORWARD, {1, 0, 0});
    // A positive pitch looks down: +90 about the x axis turns +z into -y.
    expectNear(quatFromEuler({90, 0, 0}) * VEC3_FORWARD, {0, -1, 0});
    Vec3 angles{30, 45, 60};
    Quat q = quatFromEuler(angles);
    Quat manual =
        quatAngleAxis(45, VEC3_UP) * quatAngleAxis(30, VEC3_RIGHT) * quatAngleAxis(60, VEC3_FORWARD);
    // Compared by the angle between them and not by components, since q and -q are the same
    // rotation.
    EXPECT_NEAR(quatAngle(q, manual), 0, 1e-3f);
    // The angles come back unchanged because a pitch of 30 is far from 90, where yaw and roll can
    // no longer be told apart.
    expectNear(eulerFromQuat(q), angles, 1e-3f);
}

TEST(Transform, ParentingKeepsWorldOrLocal) {
    Engine engine;
    GameObject* parent = GameObject::create("p");
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    GameObject* a = GameObject::create("a");
    a->transform()->setPosition({10, 0, 5});
    a->transform()->setParent(parent->transform(), true);
    expectNear(a->transform()->position(), {10, 0, 5});
    // In the world, a is (0, 0, 5) away from the parent. Undoing the yaw of 90 turns that into
    // (-5, 0, 0), and dividing by the scale of 2 gives -2.5.
    expectNear(a->transform()->localPosition(), {-2.5f, 0, 0});
    GameObject* b = GameObject::create("b");
    b->transform()->setLocalPosition({0, 0, 1});
    b->transform()->setParent(parent->transform(), false);
    // Here the local values are kept and the world ones change: (0, 0, 1) is scaled to (0, 0, 2),
    // turned to (2, 0, 0) and moved by 10, which gives 12.
    expectNear(b->transform()->position(), {12, 0, 0});
    expectNear(b->transform()->forward(), {1, 0, 0});
    // Moving the parent moves the children.
    uint32_t v = b->transform()->version();
    parent->transform()->translate({0, 1, 0}, Space::World);
    // The child's version changes although its own local values did not, so code that compares
    // versions also notices a moved ancestor.
    EXPECT_NE(b->transform()->version(), v);
    expectNear(b->transform()->position(), {12, 1, 0});
    expectNear(b->transform()->inverseTransformPoint(b->transform()->position()), {0, 0, 0});
}

TEST(Transform, ChildrenByIndexNameAndPath) {
    Engine engine;
    GameObject* root = GameObject::create("root");
    GameObject* a = GameObject::create("a", root->transform());
    GameObject* b = GameObject::create("b", a->transform());
    EXPECT_EQ(root->transform()->child(0), a->transform());
    EXPECT_EQ(root->transform()->find("a/b"), b->transform());
    // find follows a path that starts at the direct children, so a grandchild's bare name does not
    // match; findRecursive searches deeper levels too.
    EXPECT_EQ(root->transform()->find("b"), nullptr);
    EXPECT_EQ(root->transform()->findRecursive("b"), b->transform());
    b->transform()->setParent(root->transform());
    EXPECT_EQ(root->transform()->childCount(), 2);
    // A child that changes parent goes to the end of the new parent's list, behind a.
    EXPECT_EQ(b->transform()->siblingIndex(), 1);
    // A parent cannot become its own descendant's child.
    root->transform()->setParent(b->transform());
    // The request is ignored and root stays at the top; accepting it would close a loop in which
    // walking up the parents never ends.
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST(Transform, InactiveParentHidesChildren) {
    Engine engine;
    GameObject* root = GameObject::create("root");
    GameObject* child = GameObject::create("child", root->transform());
    root->setActive(false);
    // activeSelf is the object's own switch and is not touched by the parent; activeInHierarchy
    // also needs the ancestors to be on.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // Created under an inactive parent, so it starts hidden with its own switch on, and appears as
    // soon as root is switched on.
    GameObject* late = GameObject::create("late", root->transform());
    EXPECT_FALSE(late->activeInHierarchy());
    root->setActive(true);
    EXPECT_TRUE(late->activeInHierarchy());
}

} // namespace
