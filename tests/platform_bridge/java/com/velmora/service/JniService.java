package com.velmora.service;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * Stands in for the Android side in the JVM tests. Every call is recorded with its arguments
 * (strings quoted, numbers bare), e.g. {@code showAd(4, "Video")}. A test can tell a method
 * what to answer, to throw, or to report back through the native entry points before it
 * returns, on its own thread or on a new one.
 */
public class JniService {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new ConcurrentHashMap<>();
    private static final Set<String> throwing = ConcurrentHashMap.newKeySet();
    private static final Map<String, List<String[]>> reports = new ConcurrentHashMap<>();

    // --- the entry points the game's native side registers ----------------------------------
    public static native void AdStatusListen(String data);
    public static native void OnVideoAdReward(String data);
    public static native void LoginData(String data);

    public JniService() {
        record("<init>");
    }

    // --- the operations the game calls -------------------------------------------------------
    public static void initSdk(int type) { record("initSdk", type); }
    public static void hideLogo() { record("hideLogo"); }
    public static void vibrate(int time) { record("vibrate", time); }
    public static String getChannel() { return answerTo(record("getChannel"), ""); }
    public static void onLogin(int type) { record("onLogin", type); }
    public static boolean isVisitor() { return Boolean.parseBoolean(answerTo(record("isVisitor"), "false")); }
    public static void showAd(int type, String placeId) { record("showAd", type, placeId); }
    public static void closeAd(int type) { record("closeAd", type); }
    public static void toShare(String title, String content, String url) { record("toShare", title, content, url); }
    public static String getAbTestKeyValue(String key, String defaultValue) {
        return answerTo(record("getAbTestKeyValue", key, defaultValue), defaultValue);
    }
    public static void sentTeaEvent(String eventName, String values) { record("sentTeaEvent", eventName, values); }
    public static void sentQuorvelEvent(String eventName, String values) { record("sentQuorvelEvent", eventName, values); }
    public static void onEvent(String event, String value) { record("onEvent", event, value); }
    public static boolean joinQQGroup(String key) { return Boolean.parseBoolean(answerTo(record("joinQQGroup", key), "false")); }
    public static void copyTextToClipboard(String input) { record("copyTextToClipboard", input); }
    public static void OnDownloadApp() { record("OnDownloadApp"); }
    public static void OnCheckHotfix() { record("OnCheckHotfix"); }
    public static int getVersionCode() { return Integer.parseInt(answerTo(record("getVersionCode"), "0")); }
    public static void exitGame(int code) { record("exitGame", code); }
    public static void OnLoginOut() { record("OnLoginOut"); }

    // --- controls for the tests ---------------------------------------------------------------
    /** The calls since the last take, one a line, oldest first. */
    public static String takeCalls() {
        synchronized (calls) {
            String all = String.join("\n", calls);
            calls.clear();
            return all;
        }
    }
    public static void answer(String method, String value) { answers.put(method, value); }
    /** Null means: answer with what a real null String gives. */
    public static void answerNull(String method) { answers.put(method, NULL); }
    public static void throwOn(String method) { throwing.add(method); }
    /** Each time `method` runs, report `data` to the entry point `entry` (after the reports
     *  asked for before), on a new thread if asked, before `method` returns. */
    public static void reportAfter(String method, String entry, String data, boolean fromOtherThread) {
        reports.computeIfAbsent(method, m -> new CopyOnWriteArrayList<>())
               .add(new String[] {entry, data, Boolean.toString(fromOtherThread)});
    }
    public static void reset() {
        takeCalls();
        answers.clear();
        throwing.clear();
        reports.clear();
    }
    public static String echo(String text) { return text; }
    public static int lengthOf(String text) { return text.length(); }
    public static void report(String entry, String data) {
        switch (entry) {
            case "AdStatusListen": AdStatusListen(data); break;
            case "OnVideoAdReward": OnVideoAdReward(data); break;
            case "LoginData": LoginData(data); break;
            default: throw new IllegalArgumentException("no entry point " + entry);
        }
    }

    // --- recording ----------------------------------------------------------------------------
    private static final String NULL = new String("<null>");

    private static String answerTo(String method, String fallback) {
        String value = answers.get(method);
        if (value == NULL) return null;
        return value != null ? value : fallback;
    }

    private static String record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            if (args[i] instanceof String) line.append('"').append(args[i]).append('"');
            else line.append(args[i]);
        }
        synchronized (calls) {
            calls.add(line.append(')').toString());
        }
        if (throwing.contains(method)) throw new IllegalStateException(method + " failed on purpose");
        for (String[] report : reports.getOrDefault(method, List.of())) sendReport(report);
        return method;
    }

    private static void sendReport(String[] report) {
        if (!Boolean.parseBoolean(report[2])) {
            report(report[0], report[1]);
            return;
        }
        Thread sender = new Thread(() -> report(report[0], report[1]), "ad-report");
        sender.start();
        try {
            sender.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
