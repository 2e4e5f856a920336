#!/usr/bin/env python3
"""Builds Zelko's built-in picture library from the emoji image package.

Takes the 64 x 64 pixel Noto emoji pictures (Apache License 2.0) out of the npm package
emoji-datasource-google 16.0.0 (its data is MIT licensed), files them into the category folders
below data/ZelkoData/, writes the three category definition files that describe those folders
and puts the licence texts and a list of every picture's source into data/licenses/.

Run it again after changing the table below; it replaces the picture folders, the definition
files and the source list completely. Needs npm (or --package with a downloaded .tgz) and the
Debian licence texts in /usr/share/common-licenses.

    python3 scripts/import-pictures.py [--package emoji-datasource-google-16.0.0.tgz]

The package's PNG files are already stored compactly (optipng -o7 gains nothing), so they are
copied byte for byte.
"""

import argparse
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "emoji-datasource-google"
VERSION = "16.0.0"
IMAGE_DIR = "package/img/google/64/"

REPO = pathlib.Path(__file__).resolve().parent.parent
DATA = REPO / "data"
PICTURES = DATA / "ZelkoData"
LICENSES = DATA / "licenses"

# The library, one entry per category definition file, read in this order by the program.
# A category is (German display name, folder, pictures of its own folder, subcategories);
# every category holds pictures of its own, a top-level one the best-known of its kind.
# Pictures are named by the package's short names.
LIBRARY = [
    ("pics.1share.def", [
        ("Smilies", "smilies",
         "grinning smiley smile grin joy rolling_on_the_floor_laughing wink blush heart_eyes "
         "kissing_heart stuck_out_tongue_winking_eye sunglasses thinking_face cry rage", [
             ("Fröhlich", "happy",
              "laughing sweat_smile slightly_smiling_face upside_down_face relaxed innocent "
              "star-struck partying_face hugging_face face_with_cowboy_hat", []),
             ("Verliebt", "in_love",
              "smiling_face_with_3_hearts kissing kissing_closed_eyes kissing_smiling_eyes "
              "heart_eyes_cat kissing_cat", []),
             ("Frech", "cheeky",
              "yum stuck_out_tongue zany_face stuck_out_tongue_closed_eyes money_mouth_face "
              "smirk face_with_hand_over_mouth shushing_face nerd_face clown_face smiling_imp",
              []),
             ("Traurig", "sad",
              "slightly_frowning_face white_frowning_face disappointed pensive worried sob "
              "smiling_face_with_tear face_holding_back_tears pleading_face weary "
              "crying_cat_face", []),
             ("Erstaunt", "surprised",
              "open_mouth hushed astonished flushed fearful cold_sweat scream exploding_head "
              "scream_cat dizzy_face", []),
             ("Wütend", "angry",
              "triumph angry face_with_symbols_on_mouth imp unamused face_with_rolling_eyes "
              "pouting_cat", []),
             ("Nachdenklich", "thinking",
              "face_with_raised_eyebrow face_with_monocle neutral_face expressionless no_mouth "
              "zipper_mouth_face grimacing confused relieved",
              []),
             ("Krank und müde", "unwell",
              "mask face_with_thermometer face_with_head_bandage face_vomiting "
              "sneezing_face hot_face cold_face woozy_face sleepy sleeping yawning_face "
              "tired_face", []),
             ("Figuren", "figures",
              "disguised_face hankey ghost alien space_invader robot_face skull japanese_ogre "
              "see_no_evil hear_no_evil speak_no_evil smiley_cat", []),
         ]),
        ("Herzen und Liebe", "love",
         "heart sparkling_heart two_hearts revolving_hearts heartbeat kiss cupid gift_heart "
         "love_letter rose", [
             ("Bunte Herzen", "hearts",
              "orange_heart yellow_heart green_heart blue_heart light_blue_heart purple_heart "
              "pink_heart brown_heart black_heart grey_heart white_heart heartpulse "
              "broken_heart "
              "heart_on_fire mending_heart", []),
             ("Paare", "couples",
              "couplekiss couple_with_heart people_hugging people_holding_hands heart_hands "
              "bouquet ring wedding", []),
         ]),
        ("Gesten und Hände", "gestures",
         "+1 -1 ok_hand wave clap pray v muscle handshake raised_hands", [
             ("Hände", "hands",
              "open_hands palms_up_together crossed_fingers i_love_you_hand_sign the_horns "
              "call_me_hand point_left point_right point_up_2 point_down "
              "fist facepunch raised_hand_with_fingers_splayed "
              "hand", []),
             ("Menschen", "people",
              "no_good ok_woman information_desk_person "
              "raising_hand bow face_palm shrug", []),
         ]),
    ]),
    ("pics.full.def", [
        ("Tiere", "animals",
         "dog cat rabbit bear panda_face pig monkey_face fox_face lion_face "
         "unicorn_face frog", [
             ("Haustiere", "pets", "dog2 poodle cat2 black_cat rabbit2 mouse parrot", []),
             ("Bauernhof", "farm",
              "cow horse sheep chicken rooster hatching_chick baby_chick duck", []),
             ("Wildtiere", "wild",
              "gorilla wolf tiger zebra_face giraffe_face elephant kangaroo polar_bear "
              "hedgehog", []),
             ("Vögel", "birds", "bird penguin dove_of_peace eagle owl flamingo peacock", []),
             ("Im Wasser", "water",
              "whale dolphin tropical_fish shark octopus crab jellyfish shell", []),
             ("Krabbeltiere und Echsen", "crawlers",
              "butterfly bee ladybug snail spider snake turtle dragon", []),
         ]),
        ("Essen und Trinken", "food",
         "pizza hamburger coffee beer wine_glass icecream doughnut chocolate_bar apple "
         "strawberry", [
             ("Obst und Gemüse", "fruit",
              "green_apple lemon banana watermelon grapes cherries peach pineapple "
              "carrot broccoli", []),
             ("Mahlzeiten", "meals",
              "fries hotdog sandwich spaghetti ramen sushi bread fried_egg "
              "green_salad popcorn", []),
             ("Süßes", "sweets",
              "ice_cream cookie cake cupcake pie candy lollipop", []),
             ("Getränke", "drinks",
              "tea glass_of_milk beers champagne clinking_glasses cocktail tropical_drink "
              "cup_with_straw", []),
         ]),
        ("Feiern und Feste", "celebrations",
         "tada confetti_ball balloon gift birthday sparkles fireworks ribbon", [
             ("Party", "party",
              "mirror_ball pinata dancer man_dancing dancers sparkler", []),
             ("Weihnachten", "christmas", "christmas_tree santa mrs_claus bell candle star", []),
             ("Halloween und Silvester", "halloween",
              "jack_o_lantern firecracker bat spider_web crystal_ball four_leaf_clover", []),
             ("Glückwünsche und Preise", "congratulations",
              "trophy first_place_medal second_place_medal third_place_medal "
              "100 mortar_board bride_with_veil person_in_tuxedo", []),
         ]),
        ("Wetter und Jahreszeiten", "weather",
         "sunny partly_sunny cloud rain_cloud umbrella_with_rain_drops rainbow snowflake zap", [
             ("Wetter", "clouds",
              "mostly_sunny partly_sunny_rain thunder_cloud_and_rain lightning snow_cloud "
              "wind_blowing_face droplet umbrella", []),
             ("Sonne, Mond und Sterne", "sky",
              "sun_with_face full_moon_with_face crescent_moon full_moon star2 stars "
              "night_with_stars", []),
             ("Frühling", "spring",
              "seedling tulip cherry_blossom blossom hyacinth herb", []),
             ("Sommer", "summer",
              "sunflower beach_with_umbrella desert_island palm_tree hibiscus ocean surfer", []),
             ("Herbst", "autumn",
              "maple_leaf fallen_leaf leaves mushroom chestnut deciduous_tree", []),
             ("Winter", "winter",
              "snowman snowman_without_snow snow_capped_mountain evergreen_tree skier ice_skate "
              "scarf", []),
         ]),
    ]),
    ("pics.fullenhanced.def", [
        ("Reisen und Verkehr", "travel",
         "airplane car bus steam_locomotive ship bike rocket", [
             ("Fahrzeuge", "vehicles",
              "taxi police_car ambulance fire_engine racing_car motor_scooter truck", []),
             ("Orte", "places",
              "house_with_garden european_castle earth_africa ferris_wheel tent luggage "
              "mount_fuji", []),
         ]),
        ("Sport und Freizeit", "leisure",
         "soccer basketball tennis video_game game_die art", [
             ("Sport", "sport",
              "baseball volleyball football golf bowling "
              "bicyclist runner", []),
             ("Spiele", "games", "jigsaw teddy_bear kite joystick chess_pawn dart", []),
             ("Musik", "music",
              "musical_note notes guitar microphone headphones musical_keyboard violin "
              "drum_with_drumsticks", []),
         ]),
        ("Dinge", "objects",
         "bulb iphone computer camera books email moneybag", [
             ("Büro und Schule", "office",
              "memo pencil2 paperclip pushpin scissors date briefcase "
              "school_satchel", []),
             ("Haus und Technik", "home",
              "key hourglass alarm_clock tv telephone_receiver battery toolbox hammer "
              "wrench", []),
         ]),
        ("Zeichen", "symbols",
         "white_check_mark x bangbang question warning sos ok", [
             ("Pfeile", "arrows",
              "arrow_up arrow_right arrow_down arrow_left arrows_clockwise", []),
             ("Sternzeichen", "zodiac",
              "aries taurus gemini cancer leo virgo libra scorpius sagittarius capricorn "
              "aquarius pisces", []),
         ]),
    ]),
]

# File names come from the pictures' Unicode names; these read better than theirs.
FILE_NAMES = {
    "arrow_down": "arrow_down",
    "arrow_left": "arrow_left",
    "arrow_right": "arrow_right",
    "arrow_up": "arrow_up",
    "arrows_clockwise": "clockwise_arrows",
    "basketball": "basketball",
    "bow": "person_bowing",
    "cold_sweat": "anxious_face_with_sweat",
    "dancers": "people_with_bunny_ears",
    "dart": "bullseye",
    "earth_africa": "globe_europe_africa",
    "exploding_head": "exploding_head",
    "face_palm": "person_facepalming",
    "face_vomiting": "vomiting_face",
    "face_with_hand_over_mouth": "face_with_hand_over_mouth",
    "face_with_raised_eyebrow": "face_with_raised_eyebrow",
    "face_with_symbols_on_mouth": "face_with_symbols_on_mouth",
    "facepunch": "oncoming_fist",
    "fried_egg": "fried_egg",
    "grin": "beaming_face_with_smiling_eyes",
    "heart": "red_heart",
    "imp": "angry_face_with_horns",
    "information_desk_person": "person_tipping_hand",
    "kissing_heart": "face_blowing_a_kiss",
    "laughing": "grinning_squinting_face",
    "mrs_claus": "mrs_claus",
    "no_good": "person_gesturing_no",
    "ok": "ok_button",
    "ok_woman": "person_gesturing_ok",
    "partying_face": "partying_face",
    "point_down": "backhand_index_pointing_down",
    "point_left": "backhand_index_pointing_left",
    "point_right": "backhand_index_pointing_right",
    "point_up_2": "backhand_index_pointing_up",
    "pray": "folded_hands",
    "question": "question_mark",
    "raised_hands": "raising_hands",
    "raising_hand": "person_raising_hand",
    "relaxed": "smiling_face",
    "santa": "santa_claus",
    "shrug": "person_shrugging",
    "shushing_face": "shushing_face",
    "smile": "grinning_face_with_smiling_eyes",
    "smiley": "grinning_face_with_big_eyes",
    "smiley_cat": "grinning_cat",
    "smiling_face_with_3_hearts": "smiling_face_with_hearts",
    "snowman": "snowman_with_snow",
    "sos": "sos_button",
    "star": "star",
    "star-struck": "star_struck",
    "stuck_out_tongue_closed_eyes": "squinting_face_with_tongue",
    "stuck_out_tongue_winking_eye": "winking_face_with_tongue",
    "sunny": "sun",
    "sweat_smile": "grinning_face_with_sweat",
    "crossed_fingers": "crossed_fingers",
    "triumph": "face_with_steam_from_nose",
    "white_check_mark": "check_mark_button",
    "woozy_face": "woozy_face",
    "zany_face": "zany_face",
}

def file_name(entry):
    short = entry["short_name"]
    if short in FILE_NAMES:
        stem = FILE_NAMES[short]
    else:
        stem = (entry.get("name") or short).lower()
        stem = re.sub(r" (sign|symbol)$", "", stem)
        stem = re.sub(r"[^a-z0-9]+", "_", stem).strip("_")
    if not re.fullmatch(r"[a-z0-9_]+", stem):
        raise SystemExit(f"bad file name {stem!r} for {short}")
    return stem + ".png"


def fetch_package(work):
    subprocess.run(["npm", "pack", "--loglevel=error", f"{PACKAGE}@{VERSION}"], cwd=work,
                   check=True, stdout=subprocess.DEVNULL)
    return work / f"{PACKAGE}-{VERSION}.tgz"


def definition_lines(categories, depth=0):
    for name, folder, _, children in categories:
        yield "-" * depth + f"[{name}]{folder}"
        yield from definition_lines(children, depth + 1)


def walk(categories, parent=pathlib.PurePosixPath()):
    for _, folder, pictures, children in categories:
        path = parent / folder
        yield path, pictures.split()
        yield from walk(children, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", type=pathlib.Path,
                        help=f"a downloaded {PACKAGE}-{VERSION}.tgz (default: npm pack)")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        archive = args.package.resolve() if args.package else fetch_package(work)
        with tarfile.open(archive) as tar:
            emoji = json.load(tar.extractfile("package/emoji.json"))
            mit_text = tar.extractfile("package/LICENSE").read().decode()
            by_short = {short: e for e in emoji for short in e["short_names"]}

            for _, categories in LIBRARY:
                for _, folder, _, _ in categories:
                    shutil.rmtree(PICTURES / folder, ignore_errors=True)

            sources = []
            seen = set()
            for def_file, categories in LIBRARY:
                for path, pictures in walk(categories):
                    target = PICTURES / path
                    target.mkdir(parents=True, exist_ok=True)
                    for short in pictures:
                        entry = by_short.get(short)
                        if entry is None or not entry.get("has_img_google"):
                            raise SystemExit(f"no picture for {short}")
                        if short in seen:
                            raise SystemExit(f"{short} chosen twice")
                        seen.add(short)
                        name = file_name(entry)
                        if (target / name).exists():
                            raise SystemExit(f"two pictures named {path}/{name}")
                        data = tar.extractfile(IMAGE_DIR + entry["image"]).read()
                        (target / name).write_bytes(data)
                        sources.append(f"ZelkoData/{path}/{name}  "
                                       f"U+{entry['unified'].replace('-', ' U+')}  "
                                       f"{entry['name'] or short}")

                lines = list(definition_lines(categories))
                text = "".join(line + "\r\n" for line in lines)
                (PICTURES / def_file).write_bytes(text.encode("cp1252"))

    LICENSES.mkdir(exist_ok=True)
    shutil.copyfile("/usr/share/common-licenses/Apache-2.0",
                    LICENSES / "Apache-2.0-noto-emoji.txt")
    (LICENSES / "MIT-emoji-datasource.txt").write_text(mit_text)
    (LICENSES / "picture-sources.txt").write_text(
        "Sources of the built-in pictures\n"
        "================================\n\n"
        f"The {len(sources)} pictures below ZelkoData/ are the Noto Emoji pictures "
        "(https://github.com/googlefonts/noto-emoji),\n"
        "licensed under the Apache License 2.0 (Apache-2.0-noto-emoji.txt in this folder).\n"
        f"They were taken unchanged, as 64 x 64 pixel PNG files, from the npm package\n"
        f"{PACKAGE} version {VERSION} (folder img/google/64/), whose data and names\n"
        "(emoji.json) are MIT licensed (MIT-emoji-datasource.txt in this folder).\n"
        "The pictures were chosen, renamed after what they show and sorted into categories\n"
        "by scripts/import-pictures.py.\n\n"
        "Die mitgelieferten Bilder sind die Noto-Emoji-Bilder (Apache-Lizenz 2.0), unveraendert\n"
        f"aus dem npm-Paket {PACKAGE} {VERSION} (MIT-Lizenz) entnommen.\n\n"
        "Picture, code points and Unicode name:\n\n" + "\n".join(sources) + "\n")
    print(f"{len(sources)} pictures written", file=sys.stderr)


if __name__ == "__main__":
    main()
